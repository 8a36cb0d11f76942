#pragma once
// Binds components placed in a scene or template into the container of their context: each
// listed component under its own class and each of its interfaces (Container::BindInterfaces),
// not owned. For services that live on an object (a level loader in the game scene) and are
// injected elsewhere in the same context.
//
//   { "type": "ComponentBinding", "fields": { "m_components": [ { "ref": 37 } ] } }

#include "platform/di/Installer.h"
#include "platform/object/Object.h"

#include <vector>

namespace DI {

class ComponentBinding final : public MonoInstaller {
public:
    void InstallBindings(Container& container) override;

    std::vector<Engine::Handle<Engine::Component>> m_components;  // an empty entry is logged and skipped
};

}  // namespace DI
