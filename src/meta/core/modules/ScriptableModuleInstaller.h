#pragma once
// A module's installer asset: binds what the module's data and services need into the
// project-wide container at start-up. Subclasses call InstallBindings first, then bind.

#include "meta/core/model/DataModel.h"
#include "platform/di/Container.h"
#include "platform/di/Installer.h"

#include <memory>

namespace Zarvo::Meta::Core::Modules {

class ScriptableModuleInstaller : public DI::ScriptableObjectInstaller {
public:
    DI::Container* Container() const { return m_container; }
    void SetContainer(DI::Container* container) { m_container = container; }

    void InstallBindings(DI::Container& container) override { m_container = &container; }

    // One T, bound as itself and as DataModel<> (so the boot loads it) and injected when the
    // container starts.
    template <class T>
    static void BindData(DI::Container& container) {
        auto model = std::make_shared<T>();
        container.Bind<T>().FromInstance(model);
        container.Bind<Model::DataModel<>>().FromInstance(model);
        if (const Reflect::TypeInfo* type = Reflect::Registry::Get().Find<T>()) {
            container.QueueForInject(model, *type);
        } else {
            Engine::Debug::LogError("BindData: {} is not registered, so its model is not injected", DI::TypeName<T>());
        }
    }

private:
    DI::Container* m_container = nullptr;
};

}  // namespace Zarvo::Meta::Core::Modules
