#pragma once
// What the addressable loader does to a scene before the runtime has it. The scene's text is
// the one LoadSceneAsync read in the background, or else read now from its file (the
// catalogue scene at that address, else scenes/<name>.json); it is built with its GUID
// references resolved through the loader, and the assets they load are held until the scene
// is unloaded. A failed build gives its holds back at once. Main thread only.

#include "platform/assets/Catalog.h"
#include "platform/engine/content/AssetResolver.h"
#include "platform/engine/scene/Scene.h"

#include <filesystem>
#include <string>
#include <vector>

namespace Engine {
class Runtime;
}

namespace Assets {

class ScenePreparer {
public:
    // The loader's side: it resolves references and keeps a hold on each asset it hands out.
    class Resolver : public Engine::AssetResolver {
    public:
        // What is resolved until the matching pop is held in `holds` (the innermost list pushed).
        virtual void PushCollector(std::vector<std::string>& holds) = 0;
        virtual void PopCollector() = 0;
        virtual void ReleaseHold(const std::string& guid) = 0;
    };

    // The file a scene name loads from: the catalogue's scene at that address, else
    // scenes/<name>.json (which may not exist).
    static std::filesystem::path SceneFile(const std::filesystem::path& assetsDir, const Catalog& catalog,
                                           const std::string& name);

    // All three must outlive the preparer.
    ScenePreparer(const std::filesystem::path& assetsDir, const Catalog& catalog, Resolver& resolver);
    ScenePreparer(const ScenePreparer&) = delete;
    ScenePreparer& operator=(const ScenePreparer&) = delete;

    // Loads the scene `name` through the runtime (Runtime::LoadSceneNow) from `text`, already read
    // from `fileName`; the scene, or null with `error`.
    Engine::Scene* Load(Engine::Runtime& runtime, std::string name, std::string text, std::string fileName,
                        Engine::LoadSceneMode mode, std::string& error);
    // The runtime's scene source: builds the scene `name` into `into`.
    bool Fill(const std::string& name, Engine::Scene& into, std::string& error);
    // Adds to `freed` what scenes no longer in `loaded` held, for the loader to release.
    void TakeHoldsOfUnloaded(const std::vector<Engine::Scene*>& loaded, std::vector<std::string>& freed);
    // Objects of `from` now live in `kept`: what `from` holds is held until `kept` goes.
    void Keep(const Engine::Scene& from, Engine::Scene& kept);
    // Forgets every scene's holds (the loader is closing and frees the assets itself).
    void Clear() { m_sceneHolds.clear(); }

private:
    // Text read in the background for the scene the runtime is loading now.
    struct Pending {
        std::string name;
        std::string text;
        std::string fileName;
        Engine::Scene* filled = nullptr;
    };
    struct SceneHold {
        Engine::Scene* scene;
        std::vector<std::string> holds;
    };

    const std::filesystem::path& m_assetsDir;
    const Catalog& m_catalog;
    Resolver& m_resolver;
    Pending* m_pending = nullptr;
    std::vector<SceneHold> m_sceneHolds;
};

}  // namespace Assets
