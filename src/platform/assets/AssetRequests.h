#pragma once
// The requests for what a key or a label names in the catalogue: one asset by GUID or address
// (LoadAssetAsync, and InstantiateAsync's template), every asset with a label (LoadAssetsAsync)
// and the locations of a label (LoadResourceLocationsAsync). Each fills a running operation
// the loader made; the store fills its slots, and at completion CheckTypes says whether the
// assets are what the request accepts. Scenes are not assets here: they load through
// SceneRequests. Main thread only.

#include "platform/assets/AddressableLoader.h"
#include "platform/assets/Catalog.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Assets {

class AssetStore;
class EntryReader;

namespace Detail {
class LoadOperation;
}

class AssetRequests {
public:
    // All three must outlive the requests.
    AssetRequests(const Catalog& catalog, const EntryReader& reads, AssetStore& store)
        : m_catalog(catalog), m_reads(reads), m_store(store) {}

    void Load(const std::shared_ptr<Detail::LoadOperation>& op, std::string_view key, const Detail::TypeCheck& check);
    // `perAsset` is kept on the operation, for the loader to call at completion.
    void LoadLabel(const std::shared_ptr<Detail::LoadOperation>& op, std::string_view label,
                   const Detail::TypeCheck& check, std::function<void(Engine::Object&)> perAsset);
    // Every entry with the label, catalogue order; none is not a failure.
    void ListLocations(Detail::LoadOperation& op, std::string_view label) const;
    // The first of the operation's assets that is not what it accepts, as a failure; empty when
    // they all are.
    std::string CheckTypes(const Detail::LoadOperation& op) const;

private:
    const Catalog& m_catalog;
    const EntryReader& m_reads;
    AssetStore& m_store;
};

}  // namespace Assets
