/*
 * Keeps one counted record per asset GUID, from the first request until the asset is freed.
 * AddSlot either hands out a loaded object or joins the single background read, whose result comes
 * back through Arrived, Build and Fill; Resolve takes the synchronous path through LoadNow and
 * ends in the same Build and Fill. References met during a build become holds owned by the asset
 * being built, so freeing it releases them in turn. When the last hold goes, the asset is freed or
 * queued in m_released, which Trim empties from the front.
 */
#include "platform/assets/AssetStore.h"

#include "platform/assets/EntryReader.h"
#include "platform/assets/LoadOperation.h"
#include "platform/engine/content/Prefab.h"

#include <utility>

namespace Assets {
namespace {

BackgroundReader::Decode DecodeWith(std::shared_ptr<const AssetDecoder> decoder) {
    // The lambda shares ownership, so the decoder survives a SetDecoder call made while the read
    // is still running.
    return [decoder = std::move(decoder)](std::string bytes, const std::string& name) {
        return decoder->Decode(std::move(bytes), name);
    };
}

}  // namespace

AssetStore::AssetStore(const Catalog& catalog, EntryReader& reads) : m_catalog(catalog), m_reads(reads) {
    // Copies the registered decoders, so later RegisterDecoder calls don't reach this store. The
    // loop casts consecutive integers and stops at AnimatorController: a type with a higher value
    // is not picked up.
    for (int t = 0; t <= static_cast<int>(AssetType::AnimatorController); ++t) {
        auto type = static_cast<AssetType>(t);
        if (auto decoder = FindDecoder(type)) m_decoders[type] = std::move(decoder);
    }
}

void AssetStore::SetDecoder(AssetType type, std::shared_ptr<const AssetDecoder> decoder) {
    if (decoder) {
        m_decoders[type] = std::move(decoder);
    } else {
        // Null removes the type; later loads of it fail with the NoDecoder text. Reads already
        // started keep the decoder in their record.
        m_decoders.erase(type);
    }
}

void AssetStore::SetCacheBytes(std::size_t bytes) {
    m_cacheBytes = bytes;
    Trim();
}

std::shared_ptr<const AssetDecoder> AssetStore::DecoderFor(AssetType type) const {
    auto it = m_decoders.find(type);
    return it == m_decoders.end() ? nullptr : it->second;
}

std::string AssetStore::NoDecoder(const CatalogEntry& entry) const {
    return Describe(entry) + " can't be loaded from " + m_reads.FileName(entry) + ": no decoder for type \"" +
           std::string(AssetTypeName(entry.type)) + "\" in this build";
}

void AssetStore::AddSlot(const std::shared_ptr<Detail::LoadOperation>& op, const CatalogEntry& entry) {
    std::shared_ptr<const AssetDecoder> decoder = DecoderFor(entry.type);
    if (!decoder) {
        op->failures.push_back(NoDecoder(entry));
        return;
    }
    // Slot and result share this index, which the waiter remembers to know where its object goes.
    const std::size_t index = op->slots.size();
    op->slots.push_back({entry.guid, true});
    op->results.emplace_back();
    Record& record = m_records[entry.guid];
    if (record.loaded) {
        Hold(record);
        op->results[index] = record.object.get();
        return;
    }
    // The hold is counted before the read finishes; a record with no holds on arrival is
    // discarded.
    ++record.holds;
    record.waiters.push_back({op, index});
    ++op->waiting;
    // Later requests for the same file only add a waiter. Three requests before arrival make one
    // read, three waiters and three holds.
    if (record.entry != nullptr) return;  // already being read
    record.entry = &entry;
    record.decoder = decoder;
    const std::string guid = entry.guid;
    // The callback captures the GUID by value, not the record, and finds the record again on
    // arrival, since it may be gone or replaced by then. The stored ticket tells this read from an
    // older one.
    record.ticket = m_reads.Read(
        entry, DecodeWith(decoder),
        [this, guid](std::uint64_t ticket, DecodeResult& result) { Arrived(guid, ticket, result); }, op->requestFrame);
}

// Removes the operation as a waiter only; its holds stay counted until ReleaseHold is called for
// them.
void AssetStore::StopWaiting(const Detail::LoadOperation& op) {
    for (const auto& slot : op.slots) {
        auto it = m_records.find(slot.guid);
        if (it == m_records.end()) continue;
        std::erase_if(it->second.waiters, [&](const Waiter& w) { return w.op.get() == &op; });
    }
}

void AssetStore::ReleaseHold(const std::string& guid) {
    auto it = m_records.find(guid);
    if (it == m_records.end()) return;
    Record& record = it->second;
    if (--record.holds > 0 || !record.loaded) return;  // a read with no holds is dropped on arrival
    // An asset bigger than the whole budget is freed directly. Queued at the back, it would push
    // out everything before it and then go itself.
    if (m_cacheBytes == 0 || record.bytes > m_cacheBytes) {
        Free(guid);
        return;
    }
    m_released.push_back(guid);
    m_releasedBytes += record.bytes;
    Trim();
}

void AssetStore::Hold(Record& record) {
    // Expects a loaded record. A count of zero means it sits in the released queue, so the first
    // new hold takes it out and gives its bytes back.
    if (record.holds++ > 0) return;
    std::erase(m_released, record.entry->guid);
    m_releasedBytes -= record.bytes;
}

void AssetStore::Free(const std::string& guid) {
    auto it = m_records.find(guid);
    if (it == m_records.end()) return;
    // The object and its dependency list leave the record before it is erased. The object is
    // destroyed first and its dependencies released after, so what it refers to outlives it.
    // Releasing them can free further assets, recursively.
    std::unique_ptr<Engine::Object> object = std::move(it->second.object);
    std::vector<std::string> dependencies = std::move(it->second.dependencies);
    m_records.erase(it);
    object.reset();
    for (const auto& d : dependencies) ReleaseHold(d);
}

void AssetStore::Trim() {
    // Oldest release goes first. With a budget of 100, releasing 60 and then 70 gives 130, so the
    // 60 is freed and 70 stays. Freeing may queue dependencies and add their bytes, so both
    // conditions are tested afresh each time.
    while (m_releasedBytes > m_cacheBytes && !m_released.empty()) {
        const std::string guid = std::move(m_released.front());
        m_released.pop_front();
        // Must come before Free, which erases the record that holds the size.
        m_releasedBytes -= m_records.at(guid).bytes;
        Free(guid);
    }
}

bool AssetStore::IsLoaded(std::string_view guid) const {
    auto it = m_records.find(std::string(guid));
    return it != m_records.end() && it->second.loaded;
}

void AssetStore::Close(const std::string& why) {
    m_closed = true;
    m_closedWhy = why;
    m_looseHolds.clear();
    m_released.clear();
    m_releasedBytes = 0;
    // The records are moved to a local first, so m_records is already empty while the assets are
    // destroyed and a ReleaseHold call then finds nothing to do.
    auto records = std::move(m_records);
    m_records.clear();
    records.clear();  // frees every asset
}

Engine::Loaded<Engine::Object> AssetStore::Build(const CatalogEntry& entry, const AssetDecoder& decoder,
                                                 DecodeResult& decoded, std::vector<std::string>& dependencies) {
    Engine::Loaded<Engine::Object> built;
    if (!decoded.error.empty()) {
        built.errors.push_back(decoded.error);
        return built;
    }
    // The two stacks follow nested builds. m_building gives FindReferable the chain of entries
    // under construction, and the collector on top receives the GUIDs this asset refers to. Both
    // must be popped before returning, or later references would be charged to the wrong asset.
    m_building.push_back(&entry);
    PushCollector(dependencies);
    built = decoder.Build(decoded.data, m_reads.FileName(entry), *this);
    PopCollector();
    m_building.pop_back();
    if (!built.ok || !built.value) {
        built.ok = false;
        // A failed build still took holds on the references it resolved; they are given back here.
        for (const auto& d : dependencies) ReleaseHold(d);
        dependencies.clear();
    }
    return built;
}

void AssetStore::Fill(Record& record, Engine::Loaded<Engine::Object>& built, std::vector<std::string>& dependencies,
                      std::size_t bytes) {
    record.loaded = true;
    record.ticket = 0;  // a read still under way is dropped on arrival
    record.object = std::move(built.value);
    record.bytes = bytes;
    // Dependencies stay in memory as long as this asset does, so they count towards its size: a
    // 100-byte file referring to a 40-byte one counts as 140.
    for (const auto& d : dependencies) record.bytes += m_records.at(d).bytes;
    record.dependencies = std::move(dependencies);
    std::vector<Waiter> waiters = std::move(record.waiters);
    record.waiters.clear();
    for (auto& w : waiters) {
        w.op->results[w.slot] = record.object.get();
        --w.op->waiting;
    }
}

void AssetStore::Arrived(const std::string& guid, std::uint64_t ticket, DecodeResult& decoded) {
    auto it = m_records.find(guid);
    // Loaded meanwhile (synchronously), or let go and asked for again with a newer read.
    if (it == m_records.end() || it->second.loaded || it->second.ticket != ticket) return;
    // Everyone let go during the read, so the decoded data is dropped without building.
    if (it->second.holds == 0) {
        m_records.erase(it);
        return;
    }
    const CatalogEntry& entry = *it->second.entry;
    const std::shared_ptr<const AssetDecoder> decoder = it->second.decoder;
    std::vector<std::string> dependencies;
    Engine::Loaded<Engine::Object> built = Build(entry, *decoder, decoded, dependencies);
    Record& record = m_records.at(guid);  // building may have added records
    if (built.ok) {
        Fill(record, built, dependencies, decoded.bytes);
        return;
    }
    const std::string error = m_reads.LoadError(entry, built.Joined());
    std::vector<Waiter> waiters = std::move(record.waiters);
    m_records.erase(guid);
    // Erasing the record dropped its holds, so the slots are marked as holding nothing. Releasing
    // them later would take a hold from a newer record with the same GUID.
    for (auto& w : waiters) {
        w.op->slots[w.slot].held = false;
        w.op->failures.push_back(error);
        --w.op->waiting;
    }
}

AssetStore::Record* AssetStore::LoadNow(const CatalogEntry& entry, std::string& error) {
    auto it = m_records.find(entry.guid);
    if (it != m_records.end() && it->second.loaded) {
        Hold(it->second);
        return &it->second;
    }
    std::shared_ptr<const AssetDecoder> decoder = DecoderFor(entry.type);
    if (!decoder) {
        error = NoDecoder(entry);
        return nullptr;
    }
    // Reads on the calling thread even when a background read of the same file is pending.
    DecodeResult decoded = m_reads.ReadNow(entry, DecodeWith(decoder));
    std::vector<std::string> dependencies;
    Engine::Loaded<Engine::Object> built = Build(entry, *decoder, decoded, dependencies);
    if (!built.ok) {
        error = built.Joined();
        return nullptr;
    }
    // Looked up after the build, which may itself add or free records. If requests were already
    // waiting, this is their record: with two waiters the holds go from 2 to 3, and Fill serves
    // both at once.
    Record& record = m_records[entry.guid];
    record.entry = &entry;
    record.decoder = decoder;
    ++record.holds;
    Fill(record, built, dependencies, decoded.bytes);
    return &record;
}

Engine::Object* AssetStore::Resolve(std::string_view guid, std::string& error) {
    if (m_closed) {
        error = "the asset loader is closed: " + m_closedWhy;
        return nullptr;
    }
    const CatalogEntry* entry = m_catalog.FindReferable(guid, m_building, error);
    if (entry == nullptr) return nullptr;
    Record* record = LoadNow(*entry, error);
    // LoadNow already took the hold; the next line records who owns it. The nested build has
    // popped its collector by now, so the top one belongs to the referring content.
    if (record == nullptr) return nullptr;
    (m_collectors.empty() ? m_looseHolds : *m_collectors.back()).push_back(entry->guid);
    return record->object.get();
}

std::string AssetStore::GuidOf(const Engine::Object& asset) const {
    for (const auto& [guid, record] : m_records) {
        if (!record.loaded) continue;
        if (record.object.get() == &asset) return guid;
        // A prefab is recognised by its root object as well as by the Prefab itself.
        if (auto* prefab = dynamic_cast<Engine::Prefab*>(record.object.get()); prefab && &prefab->Root() == &asset) {
            return guid;
        }
    }
    return {};
}

}  // namespace Assets
