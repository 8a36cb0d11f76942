/*
 * Keeps the state of one load request and the ways it ends. Locate turns a key into an entry or a
 * recorded failure. Release goes through the owning loader while that lives, since the holds must
 * be given back there; once it is gone, the operation just clears itself.
 */
#include "platform/assets/LoadOperation.h"

#include "platform/data/Debug.h"

namespace Assets::Detail {

void LoadOperation::Release() {
    if (auto loader = owner.lock()) {
        loader->ReleaseOperation(*this);
    } else {
        Forget();
    }
}

Engine::Scene* LoadOperation::LoadedScene() const {
    auto loader = owner.lock();
    return loader ? loader->LoadedScene(*this) : nullptr;
}

const CatalogEntry* LoadOperation::Locate(const Catalog& catalog, std::string_view key) {
    // A GUID-shaped key that the catalogue lacks is still tried as an address.
    const CatalogEntry* entry = IsGuid(key) ? catalog.FindGuid(key) : nullptr;
    if (entry == nullptr) {
        std::vector<const CatalogEntry*> found = catalog.FindAddress(key);
        if (found.empty()) {
            failures.push_back((IsGuid(key) ? "No asset with GUID " + std::string(key)
                                            : "No asset with address \"" + std::string(key) + "\"") +
                               " in " + catalog.FileName());
            return nullptr;
        }
        if (found.size() > 1) {
            Engine::Debug::LogWarning("Address \"{}\" is shared by {} assets in {}; loading the first ({})", key,
                                      found.size(), catalog.FileName(), found.front()->guid);
        }
        entry = found.front();
    }
    what = Describe(*entry);
    return entry;
}

// One GUID per held slot, repeats included: slots A held, B not held, A held give [A, A]. A second
// call gives nothing.
std::vector<std::string> LoadOperation::TakeHolds() {
    std::vector<std::string> held;
    for (auto& slot : slots) {
        if (slot.held) held.push_back(slot.guid);
        slot.held = false;
    }
    return held;
}

void LoadOperation::Drop() {
    results.clear();
    callbacks.clear();
    perAsset = {};
    // The flags are cleared without telling a store, so a caller that still owes holds must use
    // TakeHolds first.
    for (auto& slot : slots) slot.held = false;
}

void LoadOperation::Forget() {
    released = true;
    locations.clear();
    Drop();
}

}  // namespace Assets::Detail
