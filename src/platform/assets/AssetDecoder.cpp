/*
 * Turns the bytes of a catalogue file into an engine object in two halves: Decode passes the text
 * on untouched, and Build parses or wraps it. A process-wide table maps a catalogue type to its
 * decoder; a static initialiser fills it for four types and FindDecoder reads it. One class serves
 * the three JSON types, choosing its reader by the type it was made with, and a small text decoder
 * serves the fourth. Neither class changes after construction, so one shared instance can serve
 * many loads.
 */
#include "platform/assets/AssetDecoder.h"

#include "platform/assets/TextAsset.h"
#include "platform/engine/animation/AnimatorController.h"
#include "platform/engine/content/AssetResolver.h"

#include <filesystem>
#include <map>
#include <utility>

namespace Assets {
namespace {

// A function-local static, so the table exists on first use even when a static initialiser in
// another .cpp registers its decoder first.
std::map<AssetType, std::shared_ptr<const AssetDecoder>>& Decoders() {
    static std::map<AssetType, std::shared_ptr<const AssetDecoder>> decoders;
    return decoders;
}

// Prefab and asset files: JSON content built through the type registry. An animator
// controller is an asset file that must hold an AnimatorController.
class ContentDecoder : public AssetDecoder {
public:
    explicit ContentDecoder(AssetType type) : m_type(type) {}

    DecodeResult Decode(std::string bytes, const std::string& fileName) const override {
        return DecodeJsonText(std::move(bytes), fileName);
    }

    Engine::Loaded<Engine::Object> Build(std::any& data, const std::string& fileName,
                                         Engine::AssetResolver& resolver) const override {
        // Borrows the string Decode stored, without a copy; any_cast throws if `data` holds
        // another type, so Decode and Build must change together.
        const auto& text = std::any_cast<const std::string&>(data);
        Engine::ContentLoader loader(&resolver);
        if (m_type == AssetType::Asset) return loader.ReadAsset(text, fileName);
        if (m_type == AssetType::AnimatorController) {
            Engine::Loaded<Engine::Object> asset = loader.ReadAsset(text, fileName);
            // Only a successful read is tested, so a parse failure keeps its own errors. An object
            // of the wrong class is freed here.
            if (asset.ok && dynamic_cast<Engine::AnimatorController*>(asset.value.get()) == nullptr) {
                asset.ok = false;
                asset.value.reset();
                asset.errors.push_back(fileName + ": an animator_controller entry must hold an AnimatorController asset");
            }
            return asset;
        }
        // Any type other than the two above is read as a prefab. The result is moved across field
        // by field because Loaded<Prefab> and Loaded<Object> are separate types.
        Engine::Loaded<Engine::Prefab> prefab = loader.ReadPrefab(text, fileName);
        Engine::Loaded<Engine::Object> out;
        out.ok = prefab.ok;
        out.errors = std::move(prefab.errors);
        out.value = std::move(prefab.value);
        return out;
    }

private:
    AssetType m_type;
};

class TextDecoder : public AssetDecoder {
public:
    DecodeResult Decode(std::string bytes, const std::string&) const override { return {std::move(bytes), {}}; }

    Engine::Loaded<Engine::Object> Build(std::any& data, const std::string& fileName,
                                         Engine::AssetResolver&) const override {
        Engine::Loaded<Engine::Object> out;
        // Takes the text out of `data`, so a second Build on the same data would not find it.
        out.value = std::make_unique<TextAsset>(std::move(std::any_cast<std::string&>(data)));
        out.value->SetName(std::filesystem::path(fileName).stem().string());
        out.ok = true;
        return out;
    }
};

// RegisterDecoder returns true each time, so the && chain runs all four calls.
const bool registered = RegisterDecoder(AssetType::Prefab, std::make_shared<ContentDecoder>(AssetType::Prefab)) &&
                        RegisterDecoder(AssetType::Asset, std::make_shared<ContentDecoder>(AssetType::Asset)) &&
                        RegisterDecoder(AssetType::AnimatorController,
                                        std::make_shared<ContentDecoder>(AssetType::AnimatorController)) &&
                        RegisterDecoder(AssetType::Text, std::make_shared<TextDecoder>());

}  // namespace

bool RegisterDecoder(AssetType type, std::shared_ptr<const AssetDecoder> decoder) {
    // A later registration for the same type replaces the earlier one.
    Decoders()[type] = std::move(decoder);
    return true;
}

std::shared_ptr<const AssetDecoder> FindDecoder(AssetType type) {
    auto it = Decoders().find(type);
    return it == Decoders().end() ? nullptr : it->second;
}

DecodeResult DecodeJsonText(std::string bytes, const std::string& /*fileName*/) { return {std::move(bytes), {}}; }

}  // namespace Assets
