#pragma once
// The built-in resource folder: content loaded by name from <assets>/resources/<name>.json
// (the current runtime's Application::AssetsPath()). Loads are cached for the run and
// shared (a new runtime starts with none); a failure is logged with every problem in the file and gives null (it is not
// cached, so a fixed file loads on the next call). Main thread only.

#include "platform/engine/scene/GameObject.h"

#include <string_view>
#include <type_traits>
#include <typeinfo>

namespace Engine {

class AssetResolver;
class Object;

class Resources {
public:
    // A prefab gives its dormant root GameObject (copy it with Instantiate); an asset gives itself.
    static Object* Load(std::string_view name);
    // As Load, as a T: for a prefab, T may be GameObject or a component type on its root.
    // Null, with an error in the log, when the resource is not a T.
    template <class T>
    static T* Load(std::string_view name);

    // Frees every cached load; handles to them read empty afterwards.
    static void UnloadAll();
    // Resolves {"guid": ...} references in resource files (the asset catalogue).
    static void SetAssetResolver(AssetResolver* resolver);

private:
    static void ReportWrongType(std::string_view name, const std::type_info& wanted);
};

template <class T>
T* Resources::Load(std::string_view name) {
    Object* object = Load(name);
    if (object == nullptr) return nullptr;
    if (T* t = dynamic_cast<T*>(object)) return t;
    if constexpr (std::is_base_of_v<Component, T>) {
        if (auto* root = dynamic_cast<GameObject*>(object)) {
            if (T* c = root->GetComponent<T>()) return c;
        }
    }
    ReportWrongType(name, typeid(T));
    return nullptr;
}

}  // namespace Engine
