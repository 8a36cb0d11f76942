/*
 * Translates a key or a label into catalogue entries and records the outcome on the operation it
 * is given. Loadable entries become slots through the store, while scenes and empty labels become
 * failure texts, so nothing is thrown or returned to the caller. The accepted type is only noted
 * at the start; CheckTypes applies it later, once the store has put objects in the operation's
 * results.
 */
#include "platform/assets/AssetRequests.h"

#include "platform/assets/AssetStore.h"
#include "platform/assets/EntryReader.h"
#include "platform/assets/LoadOperation.h"
#include "platform/reflect/TypeRegistry.h"

#include <typeindex>
#include <utility>

namespace Assets {
namespace {

// The registered name of a type, else its C++ name without the namespace.
std::string TypeName(const std::type_info& type) {
    if (const Reflect::TypeInfo* info = Reflect::Registry::Get().Find(std::type_index(type))) return info->name;
    std::string name = Reflect::CppName(type);
    // Keeps what follows the last "::", so "Assets::TextAsset" becomes "TextAsset".
    if (auto colons = name.rfind("::"); colons != std::string::npos) name.erase(0, colons + 2);
    return name;
}

std::string IsAScene(const CatalogEntry& entry) { return Describe(entry) + " is a scene; load it with LoadSceneAsync"; }

}  // namespace

void AssetRequests::Load(const std::shared_ptr<Detail::LoadOperation>& op, std::string_view key,
                         const Detail::TypeCheck& check) {
    op->check = check;
    const CatalogEntry* entry = op->Locate(m_catalog, key);
    if (entry == nullptr) return;
    if (entry->type == AssetType::Scene) {
        op->failures.push_back(IsAScene(*entry));
        return;
    }
    m_store.AddSlot(op, *entry);
}

void AssetRequests::LoadLabel(const std::shared_ptr<Detail::LoadOperation>& op, std::string_view label,
                              const Detail::TypeCheck& check, std::function<void(Engine::Object&)> perAsset) {
    op->check = check;
    op->perAsset = std::move(perAsset);
    std::vector<const CatalogEntry*> entries = m_catalog.WithLabel(label);
    // No return is needed: the loop below has nothing to visit.
    if (entries.empty()) {
        op->failures.push_back("No asset has label \"" + std::string(label) + "\" in " + m_catalog.FileName());
    }
    for (const CatalogEntry* entry : entries) {
        // A scene adds a failure but does not stop the loop. A label on two prefabs and a scene
        // gives two slots and one failure.
        if (entry->type == AssetType::Scene) {
            op->failures.push_back(IsAScene(*entry));
        } else {
            m_store.AddSlot(op, *entry);
        }
    }
}

void AssetRequests::ListLocations(Detail::LoadOperation& op, std::string_view label) const {
    // Scenes are listed too, unlike in LoadLabel, since nothing is loaded here.
    for (const CatalogEntry* entry : m_catalog.WithLabel(label)) {
        op.locations.push_back({entry->guid, entry->address, entry->type, entry->path});
    }
}

std::string AssetRequests::CheckTypes(const Detail::LoadOperation& op) const {
    for (std::size_t i = 0; i < op.results.size(); ++i) {
        Engine::Object* object = op.results[i].Get();
        // A null result has no type to check, so it is passed over.
        if (object == nullptr || op.check.accepts(object)) continue;
        // slots[i] and results[i] describe the same asset, as AddSlot appends to both together.
        // The slot's GUID was copied from a catalogue entry, which is why the lookup is
        // dereferenced directly.
        const CatalogEntry& entry = *m_catalog.FindGuid(op.slots[i].guid);
        return Describe(entry) + " in " + m_reads.FileName(entry) + " is a " + TypeName(typeid(*object)) + ", not a " +
               TypeName(*op.check.type);
    }
    return {};
}

}  // namespace Assets
