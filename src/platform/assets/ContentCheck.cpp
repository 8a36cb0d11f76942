#include "platform/assets/ContentCheck.h"

#include "platform/assets/AssetDecoder.h"
#include "platform/assets/Catalog.h"
#include "platform/assets/CatalogResolver.h"
#include "platform/assets/ScenePreparer.h"
#include "platform/data/JsonSyntax.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/content/ContentValidator.h"
#include "platform/engine/scene/Runtime.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <optional>

namespace Assets {
namespace {

// The "kind" a content file holds, empty when it has none; nullopt when it can't be read or
// parsed (the content pass reports that).
std::optional<std::string> KindOf(const std::filesystem::path& file) {
    std::string text;
    std::string error;
    nlohmann::json doc;
    if (!Engine::ContentLoader::ReadFile(file, file.generic_string(), text, error) || !Engine::ParseJson(text, doc, error)) {
        return std::nullopt;
    }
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
        std::error_code ec;
        if (!std::filesystem::exists(scene, ec)) {
            problems.push_back(where + ": the scene \"" + name + "\" is neither a scene in the catalogue nor scenes/" +
                               name + ".json");
            continue;
        }
        // A scene that can't be read or parsed is the content pass's to report.
        std::string text;
        std::string error;
        nlohmann::json json;
        if (!Engine::ContentLoader::ReadFile(scene, scene.generic_string(), text, error) ||
            !Engine::ParseJson(text, json, error)) {
            continue;
        }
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
