#pragma once
// What build this executable is: the project's version and the executable's GNU build id,
// for `--version` and the crash reports.

#include <string>

namespace Sdk {

class BuildInfo {
public:
    // The version of the top CMakeLists' project.
    static const char* Version();
    // The executable's GNU build id in hex; "unknown" when it was linked without one.
    static std::string BuildId();
};

}  // namespace Sdk
