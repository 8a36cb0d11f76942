#include "platform/data/BoundedRead.h"

#include <fmt/format.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

namespace Engine {
namespace {

// Closes the file on every way out.
class FileHandle {
public:
    explicit FileHandle(int fd) : m_fd(fd) {}
    ~FileHandle() {
        if (m_fd >= 0) ::close(m_fd);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int Get() const { return m_fd; }

private:
    int m_fd;
};

std::string Named(std::string_view fileName, const std::string& problem) {
    return fileName.empty() ? problem : fmt::format("{}: {}", fileName, problem);
}

}  // namespace

std::string LimitProblem(const FileLimit& limit) {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    const std::string size =
        limit.bytes % kMiB == 0 ? fmt::format("{} MiB", limit.bytes / kMiB) : fmt::format("{} bytes", limit.bytes);
    return fmt::format("more than {}, the most {} may hold", size, limit.kind);
}

bool ReadBounded(const std::filesystem::path& file, std::string_view fileName, const FileLimit& limit,
                 std::string& bytes, std::string& error) {
    bytes.clear();
    // Opened without waiting: a FIFO's open blocks until a writer comes. Reads then wait again,
    // so a pipe's writer is heard out.
    const FileHandle in(::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (in.Get() < 0) {
        error = Named(fileName, errno == ENOENT ? "no such file" : "can't be read");
        return false;
    }
    if (const int flags = ::fcntl(in.Get(), F_GETFL); flags >= 0) ::fcntl(in.Get(), F_SETFL, flags & ~O_NONBLOCK);
    // A regular file's size is only a hint for the buffer: it may grow while it is read.
    if (struct stat info{}; ::fstat(in.Get(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0) {
        bytes.reserve(std::min(static_cast<std::size_t>(info.st_size), limit.bytes) + 1);
    }
    char buffer[64 * 1024];
    for (;;) {
        // One byte past the limit tells a file at the limit from a longer one.
        const std::size_t wanted = std::min(sizeof buffer, limit.bytes + 1 - bytes.size());
        const ssize_t got = ::read(in.Get(), buffer, wanted);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = Named(fileName, "can't be read (" + std::generic_category().message(errno) + ")");
            bytes.clear();
            return false;
        }
        if (got == 0) return true;
        bytes.append(buffer, static_cast<std::size_t>(got));
        if (bytes.size() > limit.bytes) {
            error = Named(fileName, LimitProblem(limit));
            bytes.clear();
            bytes.shrink_to_fit();
            return false;
        }
    }
}

}  // namespace Engine
