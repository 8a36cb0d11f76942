/*
 * Turns a resource name into a file path, reads and parses that file once, and keeps the result in
 * a map that owns it. Load is the way in: it checks for a running runtime, looks in the map, and
 * goes to ContentLoader only on a miss. The pointers it returns are borrowed from the map, so
 * UnloadAll, which is also hooked to the run reset, ends their life.
 */
#include "platform/engine/content/Resources.h"

#include "platform/data/Debug.h"
#include "platform/engine/content/ContentLoader.h"
#include "platform/engine/content/Prefab.h"
#include "platform/engine/scene/Application.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/reflect/ValueType.h"

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>

namespace Engine {
namespace {

// Keyed by the file's full path. A run's loads refer to that run's assets, so each run starts
// with none.
std::unordered_map<std::string, std::unique_ptr<Object>>& Cache() {
    static std::unordered_map<std::string, std::unique_ptr<Object>> cache;
    return cache;
}

AssetResolver*& Resolver() {
    static AssetResolver* resolver = nullptr;
    return resolver;
}

const bool registered = Runtime::AddRunReset(&Resources::UnloadAll);

// The map must hold the Prefab itself, since it owns the root; callers get only the root. Both the
// cached and the fresh path go through here, so repeated loads give the same pointer.
Object* Exposed(Object* loaded) {
    if (auto* prefab = dynamic_cast<Prefab*>(loaded)) return &prefab->Root();
    return loaded;
}

}  // namespace

Object* Resources::Load(std::string_view name) {
    if (!Runtime::HasCurrent()) {
        Debug::LogError("Resources.Load(\"{}\"): no runtime is running, so there is no assets folder", name);
        return nullptr;
    }
    const std::filesystem::path dir = Application::AssetsPath();
    const std::filesystem::path file = dir / "resources" / (std::string(name) + ".json");
    // Normalising lets different spellings share one entry: "ui/../door" and "door" both end in
    // resources/door.json.
    const std::string key = file.lexically_normal().generic_string();
    if (auto it = Cache().find(key); it != Cache().end()) return Exposed(it->second.get());

    const std::string display = ContentLoader::DisplayName(dir, file);
    std::string text;
    std::string error;
    if (!ContentLoader::ReadFile(file, display, text, error)) {
        Debug::LogError("Resources.Load(\"{}\"): {}", name, error);
        return nullptr;
    }
    Loaded<Object> loaded = ContentLoader(Resolver()).ReadPrefabOrAsset(text, display);
    if (!loaded.ok) {
        for (const auto& e : loaded.errors) Debug::LogError("Resources.Load(\"{}\"): {}", name, e);
        return nullptr;
    }
    // Taken before the move below empties loaded.value; the object itself stays at the same
    // address.
    Object* object = loaded.value.get();
    Cache().emplace(key, std::move(loaded.value));
    return Exposed(object);
}

void Resources::UnloadAll() { Cache().clear(); }

void Resources::SetAssetResolver(AssetResolver* resolver) { Resolver() = resolver; }

void Resources::ReportWrongType(std::string_view name, const std::type_info& wanted) {
    Debug::LogError("Resources.Load(\"{}\"): the resource is not a {}", name, Reflect::CppName(wanted));
}

}  // namespace Engine
