/*
 * Finds the .json files under an assets folder, runs each one's text through ContentLoader and
 * gathers the error messages. ValidateAll lists, sorts and reads the files, then hands each text
 * to ValidateText, which parses it once to learn its "kind" and has the loader read it in full if
 * it is content. What the loader builds is dropped; the messages are all that is kept.
 */
#include "platform/engine/content/ContentValidator.h"

#include "platform/data/JsonSyntax.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/scene/Scene.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <system_error>

namespace Engine {

std::vector<std::string> ContentValidator::ValidateAll(const std::filesystem::path& assetsDir, AssetResolver* resolver) {
    namespace fs = std::filesystem;
    std::vector<std::string> problems;
    std::error_code ec;
    if (!fs::is_directory(assetsDir, ec)) {
        problems.push_back(assetsDir.generic_string() + ": not a folder");
        return problems;
    }
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(assetsDir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        if (it->path().extension() == ".json" && it->is_regular_file(ec)) files.push_back(it->path());
    }
    // A listing that breaks off is reported, but the files found before that are still checked
    // below.
    if (ec) problems.push_back(assetsDir.generic_string() + ": can't be listed: " + ec.message());
    // Directory iteration has no set order, so without the sort the report could differ between
    // machines.
    std::sort(files.begin(), files.end());

    const ContentLoader loader(resolver);
    for (const fs::path& file : files) {
        const std::string display = ContentLoader::DisplayName(assetsDir, file);
        std::string text;
        std::string error;
        if (!ContentLoader::ReadFile(file, display, text, error)) {
            problems.push_back(error);
            continue;
        }
        std::vector<std::string> errors = ValidateText(loader, text, display);
        problems.insert(problems.end(), errors.begin(), errors.end());
    }
    return problems;
}

std::vector<std::string> ContentValidator::ValidateText(const ContentLoader& loader, std::string_view text,
                                                        std::string_view fileName) {
    nlohmann::json doc;
    if (std::string problem; !ParseJson(text, doc, problem)) return {std::string(fileName) + ": " + problem};
    auto kind = doc.is_object() ? doc.find("kind") : doc.end();
    if (kind == doc.end() || !kind->is_string()) return {};
    if (*kind == "scene") {
        // This scene is never loaded, so the objects read into it wait there and are not woken.
        Scene scratch(std::string(fileName), -1);
        return loader.ReadScene(text, fileName, scratch).errors;
    }
    if (*kind == "prefab" || *kind == "asset") return loader.ReadPrefabOrAsset(text, fileName).errors;
    return {};
}

}  // namespace Engine
