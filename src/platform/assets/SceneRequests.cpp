/*
 * Takes a load operation from key to scene: Load finds the catalogue entry and starts its read,
 * Arrived hands the text to the preparer, and LoadedScene checks the outcome against the runtime.
 * Problems found on the way are added to the operation's failures. An operation has waiting at 1
 * from just before the read starts until Arrived sets it to 0.
 */
#include "platform/assets/SceneRequests.h"

#include "platform/assets/EntryReader.h"
#include "platform/assets/LoadOperation.h"
#include "platform/assets/ScenePreparer.h"
#include "platform/engine/scene/Runtime.h"

#include <any>
#include <utility>

namespace Assets {

void SceneRequests::Load(const std::shared_ptr<Detail::LoadOperation>& op, std::string_view key,
                         Engine::LoadSceneMode mode, Engine::Runtime& runtime) {
    const CatalogEntry* entry = op->Locate(m_catalog, key);
    if (entry == nullptr) return;
    if (entry->type != AssetType::Scene) {
        op->failures.push_back(Describe(*entry) + " is a " + std::string(AssetTypeName(entry->type)) + ", not a scene");
        return;
    }
    op->sceneEntry = entry;
    op->mode = mode;
    op->waiting = 1;
    // The read's callback holds only a weak reference, so an operation that is gone or released
    // when the text comes is passed over.
    std::weak_ptr<Detail::LoadOperation> weak = op;
    m_reads.Read(
        *entry, DecodeJsonText,
        [this, weak, &runtime](std::uint64_t, DecodeResult& result) {
            if (auto o = weak.lock(); o && !o->released) Arrived(*o, result, runtime);
        },
        op->requestFrame);
}

void SceneRequests::Arrived(Detail::LoadOperation& op, DecodeResult& decoded, Engine::Runtime& runtime) {
    op.waiting = 0;
    if (!decoded.error.empty()) {
        op.failures.push_back(m_reads.LoadError(*op.sceneEntry, decoded.error));
        return;
    }
    std::string error;
    op.scene = m_preparer.Load(runtime, op.sceneEntry->address, std::move(std::any_cast<std::string&>(decoded.data)),
                               m_reads.FileName(*op.sceneEntry), op.mode, error);
    if (op.scene == nullptr) op.failures.push_back(m_reads.LoadError(*op.sceneEntry, error));
}

Engine::Scene* SceneRequests::LoadedScene(const Detail::LoadOperation& op, Engine::Runtime* runtime) {
    if (op.scene == nullptr || runtime == nullptr) return nullptr;
    // op.scene may point to a scene unloaded since, so the pointer is compared with the runtime's
    // list and not followed.
    for (Engine::Scene* s : runtime->LoadedScenes()) {
        if (s == op.scene) return s;
    }
    return nullptr;
}

}  // namespace Assets
