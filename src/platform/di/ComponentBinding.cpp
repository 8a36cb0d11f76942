/*
 * Registers the component's handle list with the type registry, then binds each listed component
 * under contracts found from its run-time class.
 */
#include "platform/di/ComponentBinding.h"

#include "platform/data/Debug.h"
#include "platform/di/Container.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace DI {
namespace {

const bool registered = Reflect::Register<ComponentBinding>("ComponentBinding")
                            .Field("m_components", &ComponentBinding::m_components);

}  // namespace

void ComponentBinding::InstallBindings(Container& container) {
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        Engine::Component* component = m_components[i].Get();
        const Reflect::TypeInfo* type = component ? Reflect::Registry::Get().TypeOf(*component) : nullptr;
        // An empty handle and an unregistered class both end here; later entries are still bound.
        if (type == nullptr) {
            Engine::Debug::LogError("ComponentBinding on \"{}\": m_components[{}] names no registered component",
                                    GetGameObject().Path(), i);
            continue;
        }
        // BindInterfaces skips engine object classes, so the component's own class needs this
        // separate call.
        container.BindInstance(*type, *component);
        container.BindInterfaces(*type, *component);
    }
}

}  // namespace DI
