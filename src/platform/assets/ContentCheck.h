#pragma once
// The content check with the catalogue: every problem a run could meet, found up front.
// Needs no runtime; nothing is woken. Main thread only.

#include <filesystem>
#include <string>
#include <vector>

namespace Assets {

// Reads <assetsDir>/catalog.json (every catalogue problem); loads each entry's file as its
// declared type; loads every scene, prefab and asset file (Engine::ContentValidator) with GUID
// references resolved through the catalogue, so a GUID that is not in it, names a scene, or
// names an asset of the wrong type for its field is a problem. Empty when all is well.
std::vector<std::string> ValidateContent(const std::filesystem::path& assetsDir);

}  // namespace Assets
