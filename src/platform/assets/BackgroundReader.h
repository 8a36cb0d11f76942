#pragma once
// The loader's one background thread: reads a file and decodes it, in request order, and
// keeps the results until the main thread takes them. Push, TakeDone and Pending may be
// called from the main thread while the thread runs; decode functions must be thread-safe.

#include "platform/assets/AssetDecoder.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Assets {

class BackgroundReader {
public:
    using Decode = std::function<DecodeResult(std::string bytes, const std::string& fileName)>;

    struct Job {
        std::uint64_t ticket = 0;
        long long requestFrame = 0;
        std::filesystem::path file;
        std::string fileName;  // for messages
        Decode decode;
    };
    struct Done {
        std::uint64_t ticket = 0;
        long long requestFrame = 0;
        DecodeResult result;
    };

    BackgroundReader();
    ~BackgroundReader() { Stop(); }
    BackgroundReader(const BackgroundReader&) = delete;
    BackgroundReader& operator=(const BackgroundReader&) = delete;

    void Push(Job job);
    std::vector<Done> TakeDone();
    std::size_t Pending() const;  // pushed and not yet done
    // Blocks until every job pushed so far is done (or the reader stops).
    void WaitIdle();
    // Drops queued jobs, lets the one being decoded finish, joins. Further pushes are dropped.
    void Stop();

    // What the thread does for one job; also the main thread's synchronous path.
    static DecodeResult ReadAndDecode(const std::filesystem::path& file, const std::string& fileName,
                                      const Decode& decode);

private:
    void Run();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_jobs;
    std::vector<Done> m_done;
    std::size_t m_pending = 0;
    bool m_stop = false;
    std::thread m_thread;  // last: starts once the members above exist
};

}  // namespace Assets
