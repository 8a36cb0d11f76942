#pragma once
// Registers the module of its container with the modules controller when that container
// starts, and unregisters it when the container is disposed (its scene unloaded, its
// template's copy destroyed).

#include "platform/di/IInitializable.h"

#include <memory>

namespace DI {
class Container;
}

namespace Zarvo::Meta::Core::Modules {

class ModulesController;

class Registrator final : public DI::IInitializable, public DI::IDisposable {
public:
    void Initialize() override;
    void Dispose() override;

    std::shared_ptr<DI::Container> m_container;          // injected: the module's own container
    std::shared_ptr<ModulesController> m_controller;     // injected

private:
    bool m_registered = false;
};

}  // namespace Zarvo::Meta::Core::Modules
