#include "platform/assets/EntryReader.h"

#include "platform/engine/content/ContentLoader.h"

#include <utility>

namespace Assets {

std::string EntryReader::FileName(const CatalogEntry& entry) const {
    return Engine::ContentLoader::DisplayName(m_assetsDir, m_assetsDir / entry.path);
}

std::string EntryReader::LoadError(const CatalogEntry& entry, const std::string& why) const {
    return Describe(entry) + " can't be loaded from " + FileName(entry) + ":\n" + why;
}

std::uint64_t EntryReader::Read(const CatalogEntry& entry, BackgroundReader::Decode decode, Continuation continuation,
                                long long requestFrame) {
    const std::uint64_t ticket = ++m_lastTicket;
    m_continuations.emplace(ticket, std::move(continuation));
    m_reader.Push({ticket, requestFrame, m_assetsDir / entry.path, FileName(entry), std::move(decode)});
    return ticket;
}

DecodeResult EntryReader::ReadNow(const CatalogEntry& entry, const BackgroundReader::Decode& decode) const {
    return BackgroundReader::ReadAndDecode(m_assetsDir / entry.path, FileName(entry), decode);
}

void EntryReader::RunDue(long long frame, bool waitForAll) {
    // A repeatable run may not depend on how fast the disk is: what was asked for in an
    // earlier frame has always arrived by now.
    if (waitForAll) m_reader.WaitIdle();
    for (auto& done : m_reader.TakeDone()) m_arrived.push_back(std::move(done));
    // Only what was asked for in an earlier frame: nothing completes in its request's frame.
    std::vector<BackgroundReader::Done> due;
    std::vector<BackgroundReader::Done> later;
    for (auto& done : m_arrived) (done.requestFrame < frame ? due : later).push_back(std::move(done));
    m_arrived = std::move(later);
    for (auto& done : due) {
        // A continuation may close the reader; what it dropped is not found.
        auto it = m_continuations.find(done.ticket);
        if (it == m_continuations.end()) continue;
        auto continuation = std::move(it->second);
        m_continuations.erase(it);
        continuation(done.ticket, done.result);
    }
}

void EntryReader::Close() {
    m_reader.Stop();
    m_continuations.clear();
    m_arrived.clear();
}

}  // namespace Assets
