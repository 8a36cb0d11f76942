#include "layering/IncludeRules.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>

namespace Layering {

const std::vector<Floor>& Floors() {
    static const std::vector<Floor> floors = {
        {"math (value types)", {"src/platform/math"}},
        {"objects and handles", {"src/platform/object"}},
        {"type registry", {"src/platform/reflect"}},
        {"rx base", {"src/platform/rx"}},
        {"data (log, trace, preference store)", {"src/platform/data"}},
        {"json serializer", {"src/platform/json"}},
        {"engine scene (lifecycle, frame, time, input state)", {"src/platform/engine/scene"}},
        {"engine input scripts", {"src/platform/engine/input"}},
        {"engine content", {"src/platform/engine/content"}},
        {"engine graphics", {"src/platform/engine/graphics"}},
        {"engine animation", {"src/platform/engine/animation"}},
        {"engine physics", {"src/platform/engine/physics"}},
        {"engine ui", {"src/platform/engine/ui"}},
        {"localization", {"src/platform/localization"}},
        {"frame-bound rx", {"src/platform/rx_frame"}},
        {"web client", {"src/platform/web"}},
        {"tweens", {"src/platform/tween"}},
        {"container", {"src/platform/di"}},
        {"addressable assets", {"src/platform/assets"}},
        {"device packages", {"src/platform/sdk"}},
        {"render frontend", {"src/platform/render"}},
        {"framework",
         {"src/core", "src/meta", "src/shell", "src/storage", "src/ui", "src/audio", "src/services"}},
        {"gameplay", {"src/gameplay"}},
        {"app and tools", {"app", "tools"}},
    };
    return floors;
}

namespace {

bool InFolder(std::string_view file, std::string_view folder) {
    return file.size() > folder.size() && file.substr(0, folder.size()) == folder && file[folder.size()] == '/';
}

// The floor index of a file, or none when no floor holds it.
std::optional<std::size_t> FloorOf(const std::vector<Floor>& floors, std::string_view file) {
    std::optional<std::size_t> best;
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < floors.size(); ++i) {
        for (const std::string& folder : floors[i].folders) {
            if (InFolder(file, folder) && folder.size() > bestLength) {
                best = i;
                bestLength = folder.size();
            }
        }
    }
    return best;
}

std::string Resolve(std::string_view include) {
    const std::string path(include);
    if (path.starts_with("app/") || path.starts_with("tools/")) {
        return path;
    }
    return "src/" + path;
}

// System libraries that only one folder may include, so their types stay behind its interface.
struct Fenced {
    std::string_view headerPrefix;
    std::string_view folder;
    std::string_view message;
};

constexpr Fenced kFenced[] = {
    {"SDL", "src/platform/render", "SDL is included only by src/platform/render"},
    {"curl/", "src/platform/web", "libcurl is included only by src/platform/web"},
    {"imgui", "src/platform/render", "Dear ImGui is included only by src/platform/render"},
    {"backends/imgui", "src/platform/render", "Dear ImGui is included only by src/platform/render"},
};

}  // namespace

std::vector<Violation> CheckFile(const std::vector<Floor>& floors, std::string_view file, std::string_view text) {
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Violation> found;
    const std::optional<std::size_t> own = FloorOf(floors, file);
    if (!own && InFolder(file, "src")) {
        // A new folder must take its place in the order before its includes can be judged.
        found.push_back({std::string(file), 1, "", "belongs to no floor: add its folder to Floors()"});
    }
    std::istringstream lines{std::string(text)};
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        std::smatch match;
        if (!std::regex_search(line, match, includeLine)) {
            continue;
        }
        const std::string header = match[2];
        const auto fence = std::find_if(std::begin(kFenced), std::end(kFenced),
                                        [&](const Fenced& f) { return header.starts_with(f.headerPrefix); });
        if (fence != std::end(kFenced) && !InFolder(file, fence->folder)) {
            found.push_back({std::string(file), number, header, std::string(fence->message)});
            continue;
        }
        if (match[1] != "\"" || !own) {
            continue;
        }
        const std::optional<std::size_t> target = FloorOf(floors, Resolve(header));
        if (target && *target > *own) {
            found.push_back({std::string(file), number, header,
                             "points up: " + floors[*own].name + " may not include " + floors[*target].name});
        }
    }
    return found;
}

std::vector<Violation> CheckTree(const std::vector<Floor>& floors, const std::filesystem::path& root) {
    std::vector<std::filesystem::path> files;
    for (const char* top : {"src", "app", "tools"}) {
        if (!std::filesystem::exists(root / top)) {
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / top)) {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) {
                files.push_back(entry.path());
            }
        }
    }
    std::sort(files.begin(), files.end());
    std::vector<Violation> found;
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        const std::string relative = std::filesystem::relative(path, root).generic_string();
        for (Violation& v : CheckFile(floors, relative, text.str())) {
            found.push_back(std::move(v));
        }
    }
    return found;
}

std::string Describe(const Violation& violation) {
    const std::string where = violation.file + ":" + std::to_string(violation.line) + ": ";
    if (violation.include.empty()) {
        return where + violation.message;
    }
    return where + "#include " + violation.include + " " + violation.message;
}

}  // namespace Layering
