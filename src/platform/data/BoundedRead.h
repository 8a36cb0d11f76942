#pragma once
// Reading a whole file from outside with a limit on its size, so no file (a huge one,
// /dev/zero, a pipe that never ends) can take memory without bound. Any thread.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace Engine {

// The most a kind of file may hold, and how messages name the kind.
struct FileLimit {
    std::size_t bytes;
    const char* kind;  // "a content file": "... the most a content file may hold"
};

// "more than 4 MiB, the most a content file may hold": how every reader words a text past
// its limit, after the file's (or the record's) name.
std::string LimitProblem(const FileLimit& limit);

// The file's bytes, read up to the limit: never sized first, so devices and pipes end at the
// limit too, and a FIFO without a writer reads as empty instead of blocking. False, with
// `error` naming the file as `fileName`, when it is missing, unreadable or larger than the
// limit ("assets/x.json: more than 4 MiB, the most a content file may hold"; with an empty
// `fileName` the problem alone, for a caller that names the file itself).
bool ReadBounded(const std::filesystem::path& file, std::string_view fileName, const FileLimit& limit,
                 std::string& bytes, std::string& error);

}  // namespace Engine
