// Decoders for the catalogue's media types:
//   mesh     a mesh file (Engine::Mesh format), parsed on the main thread
//   texture  a PNG picture, decoded on the background thread, readable
//   sprite   a sprite asset file ({"kind": "asset", "type": "Sprite", ...}) whose m_texture names
//            a texture by GUID, so its rectangle, pivot and pixels per unit are authored and
//            the texture is held by the catalogue while the sprite refers to it

#include "platform/assets/AssetDecoder.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/graphics/ImageFile.h"
#include "platform/engine/graphics/Mesh.h"
#include "platform/engine/graphics/Sprite.h"
#include "platform/engine/graphics/Texture2D.h"

#include <filesystem>
#include <span>
#include <utility>

namespace Assets {
namespace {

Engine::Loaded<Engine::Object> Failed(std::string error) {
    Engine::Loaded<Engine::Object> out;
    out.errors.push_back(std::move(error));
    return out;
}

Engine::Loaded<Engine::Object> Succeeded(std::unique_ptr<Engine::Object> object) {
    Engine::Loaded<Engine::Object> out;
    out.value = std::move(object);
    out.ok = true;
    return out;
}

class MeshDecoder : public AssetDecoder {
public:
    DecodeResult Decode(std::string bytes, const std::string& fileName) const override {
        return DecodeJsonText(std::move(bytes), fileName);
    }

    Engine::Loaded<Engine::Object> Build(std::any& data, const std::string& fileName,
                                         Engine::AssetResolver&) const override {
        std::string error;
        std::unique_ptr<Engine::Mesh> mesh = Engine::Mesh::Read(std::any_cast<const std::string&>(data), fileName, error);
        if (!mesh) return Failed(error);
        return Succeeded(std::move(mesh));
    }
};

class TextureDecoder : public AssetDecoder {
public:
    DecodeResult Decode(std::string bytes, const std::string& fileName) const override {
        Engine::ImageData image;
        std::string error;
        const auto* begin = reinterpret_cast<const std::uint8_t*>(bytes.data());
        if (!Engine::ImageFile::DecodePng(std::span<const std::uint8_t>(begin, bytes.size()), image, error)) {
            return {{}, fileName + ": " + error};
        }
        const std::size_t pixelBytes = image.pixels.size() * sizeof(Engine::Color32);
        return {std::move(image), {}, pixelBytes};
    }

    Engine::Loaded<Engine::Object> Build(std::any& data, const std::string& fileName,
                                         Engine::AssetResolver&) const override {
        auto& image = std::any_cast<Engine::ImageData&>(data);
        // The file's rows run top first; a texture's bottom first.
        std::vector<Engine::Color32> pixels;
        pixels.reserve(image.pixels.size());
        const auto width = static_cast<std::size_t>(image.width);
        for (int row = image.height - 1; row >= 0; --row) {
            const auto first = image.pixels.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(row) * width);
            pixels.insert(pixels.end(), first, first + static_cast<std::ptrdiff_t>(width));
        }
        auto texture = std::make_unique<Engine::Texture2D>(image.width, image.height);
        texture->SetName(std::filesystem::path(fileName).stem().string());
        texture->SetPixels32(pixels);
        texture->Apply();
        return Succeeded(std::move(texture));
    }
};

class SpriteDecoder : public AssetDecoder {
public:
    DecodeResult Decode(std::string bytes, const std::string& fileName) const override {
        return DecodeJsonText(std::move(bytes), fileName);
    }

    Engine::Loaded<Engine::Object> Build(std::any& data, const std::string& fileName,
                                         Engine::AssetResolver& resolver) const override {
        Engine::ContentLoader loader(&resolver);
        Engine::Loaded<Engine::Object> asset = loader.ReadAsset(std::any_cast<const std::string&>(data), fileName);
        if (asset.ok && dynamic_cast<Engine::Sprite*>(asset.value.get()) == nullptr) {
            return Failed(fileName + ": a sprite entry must hold an asset of type \"Sprite\"");
        }
        return asset;
    }
};

const bool registered = RegisterDecoder(AssetType::Mesh, std::make_shared<MeshDecoder>()) &&
                        RegisterDecoder(AssetType::Texture, std::make_shared<TextureDecoder>()) &&
                        RegisterDecoder(AssetType::Sprite, std::make_shared<SpriteDecoder>());

}  // namespace
}  // namespace Assets
