#pragma once
// How the loader reads the files of catalogue entries. A queued read is done on the background
// thread and continued on the main thread, in RunDue (the loader's frame step) of a frame
// later than its request, in the order the reads finished: never inside the call that asked.
// Content being built reads what it refers to at once (ReadNow). Also how messages name an
// entry's file. Main thread only.

#include "platform/assets/AssetDecoder.h"
#include "platform/assets/BackgroundReader.h"
#include "platform/assets/Catalog.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Assets {

class EntryReader {
public:
    using Continuation = std::function<void(std::uint64_t ticket, DecodeResult&)>;

    // `assetsDir` must outlive the reader.
    explicit EntryReader(const std::filesystem::path& assetsDir) : m_assetsDir(assetsDir) {}
    EntryReader(const EntryReader&) = delete;
    EntryReader& operator=(const EntryReader&) = delete;

    // How messages name the entry's file: "assets/prefabs/Level1.json".
    std::string FileName(const CatalogEntry& entry) const;
    // "<entry> can't be loaded from <file>:" and why, on the next line.
    std::string LoadError(const CatalogEntry& entry, const std::string& why) const;

    // Queues the read of the entry's file, asked for in `requestFrame`; `continuation` gets the
    // returned ticket and what `decode` made (or the error).
    std::uint64_t Read(const CatalogEntry& entry, BackgroundReader::Decode decode, Continuation continuation,
                       long long requestFrame);
    // Reads and decodes the entry's file now, on the main thread.
    DecodeResult ReadNow(const CatalogEntry& entry, const BackgroundReader::Decode& decode) const;
    // Continues every finished read asked for before `frame`. With `waitForAll` (a repeatable
    // run) it first waits for every queued read.
    void RunDue(long long frame, bool waitForAll);
    // Files queued for or being read by the background thread.
    std::size_t Pending() const { return m_reader.Pending(); }
    // The thread finishes the file it is on and is joined; every other read and continuation
    // is dropped.
    void Close();

private:
    const std::filesystem::path& m_assetsDir;
    std::unordered_map<std::uint64_t, Continuation> m_continuations;  // by ticket
    std::vector<BackgroundReader::Done> m_arrived;                    // read, waiting for a frame after their request
    std::uint64_t m_lastTicket = 0;
    BackgroundReader m_reader;  // its jobs refer to nothing here, so it may end in any order
};

}  // namespace Assets
