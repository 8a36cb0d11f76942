/*
 * Checks the source tree against a list of floors, where a file may include its own floor and
 * those below it. CheckTree collects the files through SourceFiles and passes each text to
 * CheckFile, which finds the floors of the file and of its includes and compares their places in
 * the list; Describe turns a result into a message. CheckRuns uses the same list to see whether
 * each folder holds neighbouring floors. CaseCollisions stands apart and looks for paths that
 * differ only in letter case. The checks return what they find and keep no state between calls.
 */
#include "layering/IncludeRules.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

namespace Layering {

// The place in this list is the rule itself, lowest floor first, so moving an entry changes which
// includes are allowed. Folders may nest: src/core/analytics/ua has its own entry above ads, while
// the rest of src/core/analytics stays below. The list is built on the first call and shared
// afterwards.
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
        // Clips decode through the asset loader.
        {"audio output and sources", {"src/platform/audio"}},
        {"device packages", {"src/platform/sdk"}},
        {"render frontend", {"src/platform/render"}},
        // The framework: the storage service and the shell's base (the asset provider, component
        // references, the configs installer, the panel-id marker, debug tools) under the core
        // contracts, commands and services; the UI, then the meta layer's models, modules and
        // module panels; the result screen and the game core; the boot and composition root on top.
        {"storage", {"src/storage"}},
        {"shell base", {"src/shell/base"}},
        {"services (geo lookup, connectivity)", {"src/services"}},
        {"core enums", {"src/core/enums"}},
        {"core utilities", {"src/core/utils"}},
        {"commands", {"src/core/commands"}},
        {"custom commands", {"src/core/commands/custom"}},
        {"boot waiters", {"src/core/waiting"}},
        {"remote configs", {"src/core/remote_configs"}},
        {"analytics", {"src/core/analytics"}},
        {"ads", {"src/core/ads"}},
        // The user-acquisition events hear the ad service.
        {"user-acquisition events", {"src/core/analytics/ua"}},
        {"audio", {"src/audio"}},
        {"ui manager and panels", {"src/ui"}},
        {"meta models", {"src/meta/core/model"}},
        {"meta pools", {"src/meta/core/pool"}},
        {"meta ui", {"src/meta/core/ui"}},
        {"modules", {"src/meta/core/modules"}},
        {"module panels", {"src/ui/modules"}},
        {"result screen", {"src/meta/result_screen"}},
        {"game core", {"src/meta/game_core"}},
        {"game-core panels", {"src/meta/game_core/panels"}},
        {"game-core states", {"src/meta/game_core/states"}},
        {"boot and composition root", {"src/shell"}},
        {"gameplay", {"src/gameplay"}},
        {"app and tools", {"app", "tools"}},
    };
    return floors;
}

namespace {

// The slash after the prefix keeps sibling folders apart: src/platform/rx_frame/a.h starts with
// src/platform/rx but is not in it. The size test comes first so that the index is valid, and it
// also means a folder does not lie inside itself.
bool InFolder(std::string_view file, std::string_view folder) {
    return file.size() > folder.size() && file.substr(0, folder.size()) == folder && file[folder.size()] == '/';
}

// The floor index of a file, or none when no floor holds it.
std::optional<std::size_t> FloorOf(const std::vector<Floor>& floors, std::string_view file) {
    std::optional<std::size_t> best;
    std::size_t bestLength = 0;
    for (std::size_t i = 0; i < floors.size(); ++i) {
        for (const std::string& folder : floors[i].folders) {
            // The longest matching folder wins, wherever it stands in the list. A file in
            // src/shell/base matches that folder with 14 characters and later src/shell with 9, so
            // it keeps the lower floor. On equal length the earlier floor stays.
            if (InFolder(file, folder) && folder.size() > bestLength) {
                best = i;
                bestLength = folder.size();
            }
        }
    }
    return best;
}

// Project includes are written relative to src, apart from those that begin with app/ or tools/:
// platform/math/Bounds.h becomes src/platform/math/Bounds.h. A bare name such as Foo.h becomes
// src/Foo.h, which no floor holds, so CheckFile does not judge it.
std::string Resolve(std::string_view include) {
    const std::string path(include);
    if (path.starts_with("app/") || path.starts_with("tools/")) {
        return path;
    }
    return "src/" + path;
}

// System libraries that only one folder may include, so their types stay behind its interface.
struct Fenced {
    // Compared with the start of the include path as plain text, so SDL covers both SDL.h and
    // SDL_image.h. A header reached through another leading folder needs its own entry, as
    // backends/imgui has.
    std::string_view headerPrefix;
    std::string_view folder;
    std::string_view message;
};

constexpr Fenced kFenced[] = {
    {"SDL", "src/platform/render", "SDL is included only by src/platform/render"},
    {"curl/", "src/platform/web", "libcurl is included only by src/platform/web"},
    {"AL/", "src/platform/audio", "OpenAL is included only by src/platform/audio"},
    {"sndfile", "src/platform/audio", "libsndfile is included only by src/platform/audio"},
    {"imgui", "src/platform/render", "Dear ImGui is included only by src/platform/render"},
    {"backends/imgui", "src/platform/render", "Dear ImGui is included only by src/platform/render"},
};

}  // namespace

// Takes the text as an argument, so it can run on a string without a file on disk. It reads line
// by line and does not evaluate conditions, so an include in an inactive #if branch counts as
// well.
std::vector<Violation> CheckFile(const std::vector<Floor>& floors, std::string_view file, std::string_view text) {
    // The first group holds the opening quote or bracket, the second the path. Nothing but blanks
    // may stand before the hash, so an include behind // is not matched. Static, because building
    // a regex is costly and this runs for each file.
    static const std::regex includeLine(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<Violation> found;
    const std::optional<std::size_t> own = FloorOf(floors, file);
    // A file outside src may lack a floor without being reported; its includes are then tested
    // against the fences alone.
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
        // Runs before the floor test, so it covers both include styles and files without a floor.
        if (fence != std::end(kFenced) && !InFolder(file, fence->folder)) {
            found.push_back({std::string(file), number, header, std::string(fence->message)});
            // One include gives at most one violation, and the fence takes precedence over the
            // floor order.
            continue;
        }
        // Bracketed includes name system or library headers, which have no floor.
        if (match[1] != "\"" || !own) {
            continue;
        }
        const std::optional<std::size_t> target = FloorOf(floors, Resolve(header));
        // An equal index passes, so files of one floor may include each other. With the list
        // above, math at 0 including rx base at 3 is reported, and the reverse is allowed. A
        // target that no floor holds is passed over.
        if (target && *target > *own) {
            found.push_back({std::string(file), number, header,
                             "points up: " + floors[*own].name + " may not include " + floors[*target].name});
        }
    }
    return found;
}

std::vector<std::string> SourceFiles(const std::filesystem::path& root) {
    std::vector<std::string> files;
    for (const char* top : {"src", "app", "tools"}) {
        // Iterating over a folder that does not exist would throw, so a tree without app or tools
        // is skipped here.
        if (!std::filesystem::exists(root / top)) {
            continue;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / top)) {
            const std::string extension = entry.path().extension().string();
            if (entry.is_regular_file() && (extension == ".h" || extension == ".cpp")) {
                // Stored relative to the root and with forward slashes on any platform, because
                // InFolder compares plain text with the folders in the list.
                files.push_back(std::filesystem::relative(entry.path(), root).generic_string());
            }
        }
    }
    // Directory iteration has no fixed order; sorting keeps reports the same from run to run.
    std::sort(files.begin(), files.end());
    return files;
}

std::vector<Violation> CheckTree(const std::vector<Floor>& floors, const std::filesystem::path& root) {
    std::vector<Violation> found;
    for (const std::string& file : SourceFiles(root)) {
        // Binary mode leaves line endings as they are. A carriage return before the line break
        // does no harm, since the include pattern does not reach to the end of the line.
        std::ifstream in(root / file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        for (Violation& v : CheckFile(floors, file, text.str())) {
            found.push_back(std::move(v));
        }
    }
    return found;
}

// Reports a floor that interrupts a folder's own floors. With top src, files in
// src/meta/core/modules and src/meta/result_screen give src/meta two floors; module panels lies
// between them in the list but lives in src/ui/modules, so it is reported as a split.
std::vector<Split> CheckRuns(const std::vector<Floor>& floors, std::string_view top,
                             const std::vector<std::string>& files) {
    // Every folder between `top` and a file holds that file's floor.
    std::map<std::string, std::set<std::size_t>> held;
    for (const std::string& file : files) {
        const std::optional<std::size_t> floor = FloorOf(floors, file);
        if (!floor || !InFolder(file, top)) {
            continue;
        }
        // The search starts past the slash after top, so top itself is not recorded. For top src,
        // the file src/meta/core/modules/a.h adds its floor to src/meta, src/meta/core and
        // src/meta/core/modules.
        for (std::size_t slash = file.find('/', top.size() + 1); slash != std::string::npos;
             slash = file.find('/', slash + 1)) {
            held[file.substr(0, slash)].insert(*floor);
        }
    }
    std::vector<Split> found;
    for (const auto& [folder, own] : held) {
        // A floor whose folder lies inside this one is its own, files or not.
        const auto inside = [&](const Floor& floor) {
            return std::any_of(floor.folders.begin(), floor.folders.end(),
                               [&](const std::string& f) { return InFolder(f, folder); });
        };
        // A folder enters the map together with its first floor, so the set is not empty and both
        // ends can be read. A single floor, or two neighbours, leaves nothing between them and the
        // loop does not run.
        for (std::size_t between = *own.begin() + 1; between < *own.rbegin(); ++between) {
            if (own.contains(between) || inside(floors[between])) {
                continue;
            }
            // The floor is missing from the set and lies strictly between its lowest and highest,
            // so there is an entry on each side and neither iterator runs off. For a set of 4 and
            // 8 and a floor of 6, this finds 8 and the one before it is 4.
            const auto above = own.upper_bound(between);
            const std::string& name = floors[between].name;
            found.push_back({folder, name,
                             folder + " is not one run of floors: " + name + " sits between its " +
                                 floors[*std::prev(above)].name + " and its " + floors[*above].name});
        }
    }
    return found;
}

std::string Describe(const Violation& violation) {
    const std::string where = violation.file + ":" + std::to_string(violation.line) + ": ";
    // A file without a floor has no include to name. Otherwise the parts read as one sentence,
    // such as: src/platform/math/a.h:3: #include platform/rx/b.h points up: math (value types) may
    // not include rx base.
    if (violation.include.empty()) {
        return where + violation.message;
    }
    return where + "#include " + violation.include + " " + violation.message;
}

// Two such paths would fall together on a file system that ignores case. Folders are compared as
// well as files, and each extra path is reported against the first one seen.
std::vector<std::string> CaseCollisions(const std::filesystem::path& root) {
    std::map<std::string, std::string> seen;  // lower-case path -> the path first seen
    std::vector<std::string> found;
    std::vector<std::filesystem::path> folders = {root};
    while (!folders.empty()) {
        const std::filesystem::path folder = folders.back();
        folders.pop_back();
        std::vector<std::filesystem::path> entries;
        for (const auto& entry : std::filesystem::directory_iterator(folder)) entries.push_back(entry.path());
        // Settles which of two colliding siblings counts as the first, whatever order the file
        // system returns them in.
        std::sort(entries.begin(), entries.end());
        for (const auto& path : entries) {
            const std::string name = path.filename().string();
            // Skips entries whose name starts with a dot, and with a folder all that lies below
            // it.
            if (name.starts_with(".")) continue;
            const bool isFolder = std::filesystem::is_directory(path);
            // CMakeCache.txt marks a CMake build folder, whose generated content is not part of
            // the sources. The root itself is not tested, so a cache file there does not end the
            // walk.
            if (isFolder && std::filesystem::exists(path / "CMakeCache.txt")) continue;
            const std::string relative = std::filesystem::relative(path, root).generic_string();
            std::string lower = relative;
            // tolower is undefined for negative values, and a plain char may be negative, hence
            // the unsigned parameter.
            std::transform(lower.begin(), lower.end(), lower.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            // emplace leaves an existing entry alone, so a third spelling is also reported against
            // the first and not against the second.
            const auto [it, added] = seen.emplace(lower, relative);
            if (!added) found.push_back(relative + " (also " + it->second + ")");
            // A folder that collides is still entered. Since whole relative paths are compared,
            // files of the same name in both spellings of the folder are reported too.
            if (isFolder) folders.push_back(path);
        }
    }
    // The walk takes folders from the back of a stack, so results arrive out of path order.
    std::sort(found.begin(), found.end());
    return found;
}

}  // namespace Layering
