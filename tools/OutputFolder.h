#pragma once
// Where a generator writes: creates the folder, or says why it cannot.

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace Tools {

inline bool MakeOutputFolder(const std::filesystem::path& folder) {
    std::error_code code;
    std::filesystem::create_directories(folder, code);
    if (!code) return true;
    std::fprintf(stderr, "%s: can't be created: %s\n", folder.generic_string().c_str(), code.message().c_str());
    return false;
}

}  // namespace Tools
