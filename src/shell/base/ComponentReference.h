#pragma once
// A reference to an object template whose root carries a TComponent: loads and instances
// hand out that component. In content it is written as an AssetReference,
// {"m_AssetGUID": "<32 hex digits>"}; each concrete reference registers as a record with the
// AssetReference base, e.g.
//
//   Reflect::Register<PanelAssetReference>("PanelAssetReference").Base<Assets::AssetReference>();
//
// Main thread only.

#include "platform/assets/AddressableLoader.h"
#include "platform/assets/AssetReference.h"
#include "platform/assets/ChainOperation.h"
#include "platform/di/TypeName.h"
#include "platform/engine/content/Prefab.h"
#include "platform/engine/scene/GameObject.h"

#include <string>
#include <string_view>
#include <utility>

namespace Engine {
class Transform;
}

namespace Zarvo::Core::Utils::Meta::Scripts::Assets {

template <class TComponent>
class ComponentReference : public ::Assets::AssetReference {
public:
    ComponentReference() = default;
    explicit ComponentReference(std::string guid) { m_AssetGUID = std::move(guid); }

    // The template, then its root's TComponent, completed behind the template load; fails
    // (releasing the template) when the root has none.
    ::Assets::AsyncOperationHandle<TComponent> LoadAssetAsync(::Assets::AddressableLoader& loader) const {
        return ::Assets::Chain<TComponent>(loader.LoadAssetAsync<Engine::Prefab>(*this),
                                           [](Engine::Prefab* prefab, std::string& error) {
                                               return ComponentOf(prefab->Root(), error);
                                           });
    }

    // A new instance under `parent`, then its root's TComponent the same way; an instance
    // without one is released.
    ::Assets::AsyncOperationHandle<TComponent> InstantiateAsync(::Assets::AddressableLoader& loader,
                                                                Engine::Transform* parent = nullptr,
                                                                bool instantiateInWorldSpace = false) const {
        return ::Assets::Chain<TComponent>(loader.InstantiateAsync(m_AssetGUID, parent, instantiateInWorldSpace),
                                           [](Engine::GameObject* instance, std::string& error) {
                                               return ComponentOf(*instance, error);
                                           });
    }

    // Releases the instance carrying the handle's component, then the handle.
    void ReleaseInstance(::Assets::AddressableLoader& loader, const ::Assets::AsyncOperationHandle<TComponent>& handle) const {
        if (TComponent* component = handle.Result()) loader.ReleaseInstance(&component->GetGameObject());
        handle.Release();
    }

    // Only an object template whose root carries a TComponent.
    bool ValidateAsset(const Engine::Object* object) const {
        const auto* prefab = dynamic_cast<const Engine::Prefab*>(object);
        return prefab != nullptr && prefab->Root().GetComponent<TComponent>() != nullptr;
    }
    // Paths name no template here.
    bool ValidateAsset(std::string_view /*path*/) const { return false; }

private:
    static TComponent* ComponentOf(Engine::GameObject& root, std::string& error) {
        TComponent* component = root.GetComponent<TComponent>();
        if (component == nullptr) {
            error = "The template '" + root.Name() + "' has no component '" + DI::TypeName<TComponent>() + "'";
        }
        return component;
    }
};

}  // namespace Zarvo::Core::Utils::Meta::Scripts::Assets
