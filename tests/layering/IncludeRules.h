#pragma once
// The floors of the code base and the rule between them: a file may include files on its
// own floor or on a floor below, never above; SDL is included only by the render frontend and
// libcurl only by the web client.
// Read from the real #include lines, so a new upward include is named with its file and line.
// In the platform each folder also holds one unbroken run of floors, so its tree reads like
// the order.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Layering {

struct Floor {
    std::string name;
    std::vector<std::string> folders;  // relative to the repository, e.g. "src/platform/rx"
};

// Bottom first. A file belongs to the floor of the longest folder that holds it.
const std::vector<Floor>& Floors();

struct Violation {
    std::string file;  // relative to the repository
    int line = 0;
    std::string include;
    std::string message;
};

// Checks one file's text; `file` is its path relative to the repository. Quoted includes
// resolve against src/ (or the repository for app/ and tools/), the way the build's
// include folders do; an include that resolves to no floor is not judged, but a file under
// src/ that belongs to no floor is itself a violation.
std::vector<Violation> CheckFile(const std::vector<Floor>& floors, std::string_view file, std::string_view text);

// Every .h and .cpp under src/, app/ and tools/, relative to the repository and sorted.
std::vector<std::string> SourceFiles(const std::filesystem::path& root);

// Every .h and .cpp under src/, app/ and tools/.
std::vector<Violation> CheckTree(const std::vector<Floor>& floors, const std::filesystem::path& root);

std::string Describe(const Violation& violation);

// Paths under `root` that equal an earlier one when letter case is ignored, each as
// "path (also path)": a clone on a case-insensitive disk keeps only one of them. Hidden
// folders and build trees (folders holding a CMakeCache.txt) are not looked at.
std::vector<std::string> CaseCollisions(const std::filesystem::path& root);

// A folder whose files belong to floors on both sides of another folder's floor.
struct Split {
    std::string folder;   // relative to the repository
    std::string between;  // the name of the floor in between
    std::string message;
};

// Each folder below `top`, at every depth, against the floors of the files under it. Files of no
// floor are left to CheckFile.
std::vector<Split> CheckRuns(const std::vector<Floor>& floors, std::string_view top,
                             const std::vector<std::string>& files);

}  // namespace Layering
