#include "platform/assets/ContentCheck.h"

#include "platform/assets/AssetDecoder.h"
#include "platform/assets/BackgroundReader.h"
#include "platform/assets/Catalog.h"
#include "platform/assets/ScenePreparer.h"
#include "platform/engine/content/AssetResolver.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/content/ContentValidator.h"
#include "platform/engine/object/Object.h"
#include "platform/engine/scene/Runtime.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <memory>
#include <optional>
#include <unordered_map>

namespace Assets {
namespace {


// Resolves GUIDs by building the catalogue's assets, each once, for the length of the check.
class CatalogResolver : public Engine::AssetResolver {
public:
    CatalogResolver(const std::filesystem::path& assetsDir, const Catalog& catalog)
        : m_assetsDir(assetsDir), m_catalog(catalog) {}

    struct Built {
        std::unique_ptr<Engine::Object> object;
        std::vector<std::string> errors;
    };

    const Built& Load(const CatalogEntry& entry) {
        if (auto it = m_built.find(entry.guid); it != m_built.end()) return it->second;
        Built built;
        const std::string fileName = Engine::ContentLoader::DisplayName(m_assetsDir, m_assetsDir / entry.path);
        std::shared_ptr<const AssetDecoder> decoder = FindDecoder(entry.type);
        if (!decoder) {
            built.errors.push_back(Describe(entry) + " in " + fileName + ": no decoder for type \"" +
                                   std::string(AssetTypeName(entry.type)) + "\" in this build");
            return m_built.emplace(entry.guid, std::move(built)).first->second;
        }
        DecodeResult decoded = BackgroundReader::ReadAndDecode(
            m_assetsDir / entry.path, fileName,
            [&decoder](std::string bytes, const std::string& name) { return decoder->Decode(std::move(bytes), name); });
        if (!decoded.error.empty()) {
            built.errors.push_back(decoded.error);
        } else {
            m_building.push_back(&entry);
            Engine::Loaded<Engine::Object> loaded = decoder->Build(decoded.data, fileName, *this);
            m_building.pop_back();
            built.object = std::move(loaded.value);
            built.errors = std::move(loaded.errors);
        }
        return m_built.emplace(entry.guid, std::move(built)).first->second;
    }

    Engine::Object* Resolve(std::string_view guid, std::string& error) override {
        const CatalogEntry* entry = m_catalog.FindReferable(guid, m_building, error);
        if (entry == nullptr) return nullptr;
        const Built& built = Load(*entry);
        if (!built.object) {
            // A file's own problems are listed under its own name; no decoder is said here.
            error = FindDecoder(entry->type) ? Describe(*entry) + " does not load" : built.errors.front();
            return nullptr;
        }
        return built.object.get();
    }

    std::string GuidOf(const Engine::Object& asset) const override {
        for (const auto& [guid, built] : m_built) {
            if (built.object.get() == &asset) return guid;
        }
        return {};
    }

private:
    std::filesystem::path m_assetsDir;
    const Catalog& m_catalog;
    std::unordered_map<std::string, Built> m_built;
    std::vector<const CatalogEntry*> m_building;
};

// The "kind" a content file holds, empty when it has none; nullopt when it can't be read or
// parsed (the content pass reports that).
std::optional<std::string> KindOf(const std::filesystem::path& file) {
    std::string text;
    std::string error;
    if (!Engine::ContentLoader::ReadFile(file, file.generic_string(), text, error)) return std::nullopt;
    auto doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded()) return std::nullopt;
    auto kind = doc.is_object() ? doc.find("kind") : doc.end();
    return kind != doc.end() && kind->is_string() ? kind->get<std::string>() : std::string();
}

// A game that would start with nothing to play: an empty build list, a name that loads no
// scene, or a scene without objects. A folder without a build list is content only.
void CheckBuildList(const std::filesystem::path& assetsDir, const Catalog& catalog, std::vector<std::string>& problems) {
    const Engine::BuildList list = Engine::BuildList::Read(assetsDir);
    if (!list.present) return;
    const std::string where = Engine::ContentLoader::DisplayName(assetsDir, Engine::BuildList::File(assetsDir));
    if (!list.error.empty()) {
        problems.push_back(where + ": " + list.error);
        return;
    }
    if (list.names.empty() && list.notNames.empty()) {
        problems.push_back(where + ": \"scenes\" names no scene, so the game has nothing to start");
    }
    for (const std::string& entry : list.notNames) {
        problems.push_back(where + ": \"scenes\" holds " + entry + ", not a scene name");
    }
    for (const std::string& name : list.names) {
        const std::filesystem::path scene = ScenePreparer::SceneFile(assetsDir, catalog, name);
        std::ifstream in(scene);
        if (!in) {
            problems.push_back(where + ": the scene \"" + name + "\" is neither a scene in the catalogue nor scenes/" +
                               name + ".json");
            continue;
        }
        const nlohmann::json json = nlohmann::json::parse(in, nullptr, false);
        const bool empty =
            json.is_object() && (!json.contains("objects") || (json["objects"].is_array() && json["objects"].empty()));
        if (empty) {
            problems.push_back(Engine::ContentLoader::DisplayName(assetsDir, scene) + ": the scene \"" + name +
                               "\" holds no objects, so the game would show nothing");
        }
    }
}

}  // namespace

std::vector<std::string> ValidateContent(const std::filesystem::path& assetsDir) {
    std::vector<std::string> problems;
    const Catalog catalog = Catalog::Read(assetsDir, problems);
    CatalogResolver resolver(assetsDir, catalog);

    for (const CatalogEntry& entry : catalog.Entries()) {
        const std::filesystem::path file = assetsDir / entry.path;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec)) continue;  // the catalogue said so
        const std::string where = catalog.FileName() + ": entry " + Describe(entry);
        if (entry.type == AssetType::Prefab || entry.type == AssetType::Scene || entry.type == AssetType::Asset) {
            // The file's own problems come from the content pass below; here only its kind.
            const std::optional<std::string> kind = KindOf(file);
            const std::string declared(AssetTypeName(entry.type));
            if (kind && *kind != declared) {
                problems.push_back(where + ": declared as " + declared + ", but " +
                                   Engine::ContentLoader::DisplayName(assetsDir, file) +
                                   (kind->empty() ? std::string(" is not a content file with a \"kind\"")
                                                  : " holds kind \"" + *kind + "\""));
            }
            continue;
        }
        if (!FindDecoder(entry.type)) continue;  // nothing in this build reads it; the file exists
        const auto& built = resolver.Load(entry);
        problems.insert(problems.end(), built.errors.begin(), built.errors.end());
    }

    std::vector<std::string> content = Engine::ContentValidator::ValidateAll(assetsDir, &resolver);
    problems.insert(problems.end(), content.begin(), content.end());
    CheckBuildList(assetsDir, catalog, problems);
    return problems;
}

}  // namespace Assets
