#pragma once
// The content check: loads every content file under an assets folder and reports every
// problem, so bad content is found before a run meets it. Needs no Runtime: scenes load into
// a scene that is never made live, and nothing is ever woken.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AssetResolver;
class ContentLoader;

class ContentValidator {
public:
    // Every *.json whose top-level "kind" is "prefab", "scene" or "asset" is loaded; other JSON
    // (scenes/build.json, the catalogue) is skipped, but a file that does not parse is a
    // problem. Files are visited in path order. Empty when all is well.
    static std::vector<std::string> ValidateAll(const std::filesystem::path& assetsDir,
                                                AssetResolver* resolver = nullptr);
    // One file's text, as ValidateAll loads it: a scene into a scratch scene, a prefab or an
    // asset as such, other JSON skipped. `fileName` names the file in messages.
    static std::vector<std::string> ValidateText(const ContentLoader& loader, std::string_view text,
                                                 std::string_view fileName);
};

}  // namespace Engine
