#pragma once
// Every asset the loader has, by GUID, and how many hold it: a slot of a request, an
// instance, an asset or a scene whose content refers to it. A request's slot waits for the
// background read; content being built loads what it refers to at once (Resolve). Main
// thread only.
//
// Release. With no cache (the default) the last hold given back frees the asset at once, and
// gives back what the asset held; a later request reads the file again. With a cache of N
// bytes a released asset stays built, still holding what it refers to, and the next request
// or reference takes it back without a read; once the released assets together pass N bytes,
// the longest released are freed first (and what they held is released in turn). An asset's
// size is its decoder's figure (DecodeResult::bytes: the file's size, a picture's pixels)
// plus the sizes of what it holds, so shared assets count more than once and the assets
// kept for the cache stay under N. One larger than N on its own is freed at once.

#include "platform/assets/AssetDecoder.h"
#include "platform/assets/Catalog.h"
#include "platform/assets/ScenePreparer.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Assets {

class EntryReader;

namespace Detail {
class LoadOperation;
}

class AssetStore final : public ScenePreparer::Resolver {
public:
    // Decodes with the registered decoders. Both must outlive the store.
    AssetStore(const Catalog& catalog, EntryReader& reads);
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    // The store decodes `type` with `decoder` from now on (none: the type no longer loads).
    void SetDecoder(AssetType type, std::shared_ptr<const AssetDecoder> decoder);
    // Released assets are kept up to `bytes` from now on (0: none; the longest released go first).
    void SetCacheBytes(std::size_t bytes);

    // Adds to `op` a slot that holds the entry's asset: filled at once when the asset is loaded,
    // else when its read arrives; a failure is recorded on `op`.
    void AddSlot(const std::shared_ptr<Detail::LoadOperation>& op, const CatalogEntry& entry);
    // `op` is released before completing: its slots stop waiting (their holds are still the op's).
    void StopWaiting(const Detail::LoadOperation& op);
    // Built and not freed: held, or released and kept by the cache.
    bool IsLoaded(std::string_view guid) const;
    // The loader is closing: every asset is freed, and Resolve fails from now on, saying `why`.
    void Close(const std::string& why);

    // ScenePreparer::Resolver. What is resolved is held by the asset or scene being built (the
    // innermost collector), or, when nothing is, until the store closes.
    Engine::Object* Resolve(std::string_view guid, std::string& error) override;
    std::string GuidOf(const Engine::Object& asset) const override;
    void PushCollector(std::vector<std::string>& holds) override { m_collectors.push_back(&holds); }
    void PopCollector() override { m_collectors.pop_back(); }
    void ReleaseHold(const std::string& guid) override;

private:
    struct Waiter {
        std::shared_ptr<Detail::LoadOperation> op;
        std::size_t slot;
    };
    struct Record {
        const CatalogEntry* entry = nullptr;
        bool loaded = false;
        std::uint64_t ticket = 0;                     // the read that will fill it, while loading
        std::shared_ptr<const AssetDecoder> decoder;  // the one that read it, so it also builds it
        int holds = 0;
        std::size_t bytes = 0;  // its decoder's figure and what it holds
        std::unique_ptr<Engine::Object> object;
        std::vector<std::string> dependencies;  // one hold each
        std::vector<Waiter> waiters;
    };

    std::shared_ptr<const AssetDecoder> DecoderFor(AssetType type) const;
    std::string NoDecoder(const CatalogEntry& entry) const;
    // The synchronous path: content being built refers to this asset.
    Record* LoadNow(const CatalogEntry& entry, std::string& error);
    void Arrived(const std::string& guid, std::uint64_t ticket, DecodeResult& decoded);
    // Builds on the main thread; references the file makes are held by the result.
    Engine::Loaded<Engine::Object> Build(const CatalogEntry& entry, const AssetDecoder& decoder, DecodeResult& decoded,
                                         std::vector<std::string>& dependencies);
    // The asset is built: the record holds it and the slots waiting for it get it.
    void Fill(Record& record, Engine::Loaded<Engine::Object>& built, std::vector<std::string>& dependencies,
              std::size_t bytes);
    // Another hold on a loaded asset; one the cache kept is taken out of it.
    void Hold(Record& record);
    // Frees the asset and gives back what it held.
    void Free(const std::string& guid);
    // Frees the longest released assets until the cache is within its bytes.
    void Trim();

    const Catalog& m_catalog;
    EntryReader& m_reads;
    std::map<AssetType, std::shared_ptr<const AssetDecoder>> m_decoders;
    std::unordered_map<std::string, Record> m_records;    // by GUID
    std::vector<std::string> m_looseHolds;                // references resolved outside any build: held until the end
    std::vector<const CatalogEntry*> m_building;          // assets being built, outermost first
    std::vector<std::vector<std::string>*> m_collectors;  // where resolved references are held
    std::size_t m_cacheBytes = 0;
    std::size_t m_releasedBytes = 0;
    std::deque<std::string> m_released;  // loaded with no holds, longest released first
    bool m_closed = false;
    std::string m_closedWhy;
};

}  // namespace Assets
