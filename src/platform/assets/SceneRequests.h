#pragma once
// LoadSceneAsync's requests. The scene's file is read in the background; in the loader's
// frame step the preparer then loads the scene through the runtime, named after its catalogue
// address. A request released before its file arrives loads no scene. The operation's result
// is the scene while the runtime has it loaded. Main thread only.

#include "platform/engine/scene/Scene.h"

#include <memory>
#include <string_view>

namespace Engine {
class Runtime;
}

namespace Assets {

class Catalog;
class EntryReader;
class ScenePreparer;
struct DecodeResult;

namespace Detail {
class LoadOperation;
}

class SceneRequests {
public:
    // All three must outlive the requests.
    SceneRequests(const Catalog& catalog, EntryReader& reads, ScenePreparer& preparer)
        : m_catalog(catalog), m_reads(reads), m_preparer(preparer) {}

    // Fills a running operation. `runtime` loads the scene; it must outlive the read (the
    // loader drops its reads when the runtime ends).
    void Load(const std::shared_ptr<Detail::LoadOperation>& op, std::string_view key, Engine::LoadSceneMode mode,
              Engine::Runtime& runtime);
    // The operation's scene while `runtime` has it loaded, else null.
    static Engine::Scene* LoadedScene(const Detail::LoadOperation& op, Engine::Runtime* runtime);

private:
    void Arrived(Detail::LoadOperation& op, DecodeResult& decoded, Engine::Runtime& runtime);

    const Catalog& m_catalog;
    EntryReader& m_reads;
    ScenePreparer& m_preparer;
};

}  // namespace Assets
