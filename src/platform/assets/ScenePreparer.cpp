/*
 * Builds scenes for the runtime and remembers, per scene, which asset holds the build took. Load
 * parks its text in m_pending and calls the runtime, whose request comes back through Fill; a
 * matching Fill consumes the parked text instead of reading a file. A successful Fill files its
 * holds in m_sceneHolds, where Keep re-points them and TakeHoldsOfUnloaded drains them.
 */
#include "platform/assets/ScenePreparer.h"

#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/scene/Runtime.h"

#include <algorithm>
#include <utility>

namespace Assets {

ScenePreparer::ScenePreparer(const std::filesystem::path& assetsDir, const Catalog& catalog, Resolver& resolver)
    : m_assetsDir(assetsDir), m_catalog(catalog), m_resolver(resolver) {}

Engine::Scene* ScenePreparer::Load(Engine::Runtime& runtime, std::string name, std::string text, std::string fileName,
                                   Engine::LoadSceneMode mode, std::string& error) {
    Pending pending{std::move(name), std::move(text), std::move(fileName)};
    m_pending = &pending;
    // The name is read from pending because the parameter was moved from; Fill compares against
    // the same string.
    const bool ok = runtime.LoadSceneNow(pending.name, mode, error);
    // pending lives on this stack frame, so the pointer must be gone before Load returns.
    m_pending = nullptr;
    // A true result is not enough: without a Fill that took the parked text there is no scene to
    // return.
    if (ok && pending.filled != nullptr) return pending.filled;
    if (error.empty()) error = "the runtime did not load it";
    return nullptr;
}

std::filesystem::path ScenePreparer::SceneFile(const std::filesystem::path& assetsDir, const Catalog& catalog,
                                               const std::string& name) {
    for (const CatalogEntry* entry : catalog.FindAddress(name)) {
        // Entries of other types may share the address; the first scene among them wins.
        if (entry->type == AssetType::Scene) return assetsDir / entry->path;
    }
    return assetsDir / "scenes" / (name + ".json");
}

bool ScenePreparer::Fill(const std::string& name, Engine::Scene& into, std::string& error) {
    // The parked text serves one scene: a nested load under another name, or a second one after
    // filled is set, reads its file.
    Pending* pending =
        m_pending != nullptr && m_pending->name == name && m_pending->filled == nullptr ? m_pending : nullptr;
    std::string text;
    std::string fileName;
    if (pending != nullptr) {
        text = std::move(pending->text);
        fileName = pending->fileName;
    } else {
        const std::filesystem::path file = SceneFile(m_assetsDir, m_catalog, name);
        fileName = Engine::ContentLoader::DisplayName(m_assetsDir, file);
        if (!Engine::ContentLoader::ReadFile(file, fileName, text, error)) {
            error = "Scene '" + name + "' can't be loaded: " + error;
            return false;
        }
    }
    std::vector<std::string> holds;
    m_resolver.PushCollector(holds);
    Engine::LoadResult result = Engine::ContentLoader(&m_resolver).ReadScene(text, fileName, into);
    // The pop comes before the result is checked, so both outcomes leave the collector stack
    // balanced.
    m_resolver.PopCollector();
    if (!result.ok) {
        for (const auto& h : holds) m_resolver.ReleaseHold(h);
        error = "Scene '" + name + "' can't be loaded:\n" + result.Joined();
        return false;
    }
    if (pending != nullptr) pending->filled = &into;
    if (!holds.empty()) m_sceneHolds.push_back({&into, std::move(holds)});
    return true;
}

void ScenePreparer::Keep(const Engine::Scene& from, Engine::Scene& kept) {
    // The holds move: the scene's other objects need them no longer than the kept one.
    for (SceneHold& h : m_sceneHolds) {
        if (h.scene == &from) h.scene = &kept;
    }
}

void ScenePreparer::TakeHoldsOfUnloaded(const std::vector<Engine::Scene*>& loaded, std::vector<std::string>& freed) {
    // The scene pointer is only compared, not followed, so it may belong to a scene already
    // destroyed.
    std::erase_if(m_sceneHolds, [&](SceneHold& h) {
        if (std::find(loaded.begin(), loaded.end(), h.scene) != loaded.end()) return false;
        freed.insert(freed.end(), h.holds.begin(), h.holds.end());
        return true;
    });
}

}  // namespace Assets
