/*
 * Runs file reads and decoding on a worker thread, away from the caller. A job passes from Push
 * through the queue to Run, which works on it unlocked and leaves the result for TakeDone. One
 * mutex guards the queue, the results, the pending count and the stop flag, and once Stop has set
 * that flag neither jobs nor results are added.
 */
#include "platform/assets/BackgroundReader.h"

#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/graphics/ImageFile.h"
#include "platform/engine/graphics/MeshFile.h"

#include <algorithm>
#include <utility>

namespace Assets {
namespace {

// A catalogued file of any kind: the largest of the kinds' limits.
constexpr Engine::FileLimit kAssetFileLimit{
    std::max({Engine::ContentLoader::kFileLimit.bytes, Engine::MeshFile::kFileLimit.bytes,
              Engine::ImageFile::kFileLimit.bytes}),
    "an asset file"};

}  // namespace

BackgroundReader::BackgroundReader() : m_thread([this] { Run(); }) {}

void BackgroundReader::Push(Job job) {
    {
        std::lock_guard lock(m_mutex);
        if (m_stop) return;
        m_jobs.push_back(std::move(job));
        ++m_pending;
    }
    m_wake.notify_one();
}

std::vector<BackgroundReader::Done> BackgroundReader::TakeDone() {
    std::vector<Done> done;
    std::lock_guard lock(m_mutex);
    // Swapping keeps the lock short and empties the store, so a result is handed out once.
    done.swap(m_done);
    return done;
}

std::size_t BackgroundReader::Pending() const {
    std::lock_guard lock(m_mutex);
    return m_pending;
}

void BackgroundReader::WaitIdle() {
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_stop || m_pending == 0; });
}

void BackgroundReader::Stop() {
    std::deque<Job> dropped;
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
        dropped.swap(m_jobs);
        // The job being decoded is uncounted too, so Run must not count it down later.
        m_pending = 0;
    }
    m_wake.notify_one();
    m_idle.notify_all();
    if (m_thread.joinable()) m_thread.join();
    // `dropped` is freed here, on the calling thread, after the join.
}

DecodeResult BackgroundReader::ReadAndDecode(const std::filesystem::path& file, const std::string& fileName,
                                             const Decode& decode) {
    std::string bytes;
    std::string error;
    if (!Engine::ReadBounded(file, fileName, kAssetFileLimit, bytes, error)) return {{}, error};
    // Taken before the move below, which leaves the string's contents unspecified.
    const std::size_t fileBytes = bytes.size();
    DecodeResult result = decode(std::move(bytes), fileName);
    // A decoder that reports no size is charged the file's: 4096 bytes read count as 4096.
    if (result.bytes == 0) result.bytes = fileBytes;
    return result;
}

void BackgroundReader::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
            if (m_stop) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // No lock is held here, so Push and TakeDone don't wait for the disk or the decoder.
        Done done{job.ticket, job.requestFrame, ReadAndDecode(job.file, job.fileName, job.decode)};
        std::lock_guard lock(m_mutex);
        // After Stop the count is already zero, and decrementing it would wrap round; the result
        // is dropped instead.
        if (m_stop) return;
        m_done.push_back(std::move(done));
        if (--m_pending == 0) m_idle.notify_all();
    }
}

}  // namespace Assets
