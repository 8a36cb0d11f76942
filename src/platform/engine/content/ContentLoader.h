#pragma once
// Content as data: prefabs (object templates), scenes and configuration assets read from
// JSON through the type registry. The format is in docs/CONTENT.md:
//
//   { "schema": 1, "kind": "prefab", "root": <object> }
//   { "schema": 1, "kind": "scene", "objects": [<object>, ...] }
//   { "schema": 1, "kind": "asset", "type": "LoaderConfigs", "fields": { ... } }
//
// Loading is two passes: every object and component is created, then every field is set,
// so references may point forward. A file with any problem loads nothing: every problem is
// collected (each naming the file, object path, component and field) and whatever was built
// is discarded without a single component call. Nothing throws. Main thread only.

#include "platform/data/BoundedRead.h"
#include "platform/engine/content/Prefab.h"
#include "platform/engine/scene/Runtime.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class AssetResolver;
class Object;
class Scene;

struct LoadResult {
    bool ok = false;
    std::vector<std::string> errors;  // empty when ok

    std::string Joined() const;  // the errors, one per line
};

template <class T>
struct Loaded : LoadResult {
    std::unique_ptr<T> value;  // null unless ok
};

class ContentLoader {
public:
    static constexpr int kSchemaVersion = 1;
    // The most a content file (prefab, scene, asset, the catalogue, a language source) may
    // hold; the largest shipped is a few tens of kilobytes.
    static constexpr FileLimit kFileLimit{std::size_t{4} << 20, "a content file"};
    // The deepest object tree content may hold (the root is level 1); deeper "children" are
    // refused with an error naming the file and the object.
    static constexpr int kMaxObjectDepth = 256;

    explicit ContentLoader(AssetResolver* resolver = nullptr) : m_resolver(resolver) {}
    // Resolves {"guid": ...} references; with none, such a reference is an error.
    void SetAssetResolver(AssetResolver* resolver) { m_resolver = resolver; }

    // A template: its root is dormant and stays so (Instantiate copies it).
    Loaded<Prefab> LoadPrefab(const std::filesystem::path& file) const;
    // Adds the file's root objects to `into`. When `into` is loaded they wake once every
    // object is in (so a Runtime must be current); otherwise they wait for the scene to load.
    LoadResult LoadScene(const std::filesystem::path& file, Scene& into) const;
    // A configuration asset; its type must be registered with role Asset. Named after the file.
    Loaded<Object> LoadAsset(const std::filesystem::path& file) const;

    // The same from text; `fileName` names the file in messages.
    Loaded<Prefab> ReadPrefab(std::string_view json, std::string_view fileName) const;
    LoadResult ReadScene(std::string_view json, std::string_view fileName, Scene& into) const;
    Loaded<Object> ReadAsset(std::string_view json, std::string_view fileName) const;
    // A prefab (the Prefab) or an asset, whichever the text holds.
    Loaded<Object> ReadPrefabOrAsset(std::string_view json, std::string_view fileName) const;

    // For Runtime::SetSceneSource: fills a scene from <assetsDir>/scenes/<name>.json. An empty
    // folder means the current runtime's Application::AssetsPath() at load time.
    static SceneSource SceneSourceFor(std::filesystem::path assetsDir = {}, AssetResolver* resolver = nullptr);
    // Reads a whole content file, at most kFileLimit; on failure `error` names it as `fileName`.
    static bool ReadFile(const std::filesystem::path& file, std::string_view fileName, std::string& text, std::string& error);
    // How messages name a file under an assets folder: "assets/prefabs/Level1.json".
    static std::string DisplayName(const std::filesystem::path& assetsDir, const std::filesystem::path& file);

private:
    class Builder;
    enum class Expect { Prefab, Scene, Asset, PrefabOrAsset };

    Loaded<Object> Read(std::string_view json, std::string_view fileName, Expect expect, Scene* into) const;
    Loaded<Object> Load(const std::filesystem::path& file, Expect expect, Scene* into) const;

    AssetResolver* m_resolver = nullptr;
};

}  // namespace Engine
