#pragma once
// The registry of loaded modules: each registered module with its view, by registration
// order, by name, by module and by the container of its scene or template. Owned by the
// modules controller. Main thread only.
//
// A module's name is its class name (BaseModule::TypeName); two registered at once under one
// name are not supported (the later one takes the name).

#include "meta/core/modules/DependedUiBase.h"
#include "meta/core/modules/Module.h"
#include "meta/core/modules/ModuleViewBase.h"
#include "platform/object/Object.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace DI {
class Container;
}

namespace Zarvo::Meta::Core::Modules {

// One registered module with the view and the UI of its container (either may be empty).
class Container {
public:
    Container(Modules::Module* module, ModuleViewBase* view, DependedUiBase* ui)
        : m_module(module), m_view(view), m_ui(ui) {}

    Modules::Module* Module() const { return m_module.Get(); }
    void SetModule(Modules::Module* module) { m_module = module; }
    ModuleViewBase* View() const { return m_view.Get(); }
    void SetView(ModuleViewBase* view) { m_view = view; }
    DependedUiBase* Ui() const { return m_ui.Get(); }
    void SetUi(DependedUiBase* ui) { m_ui = ui; }

private:
    Engine::Handle<Modules::Module> m_module;
    Engine::Handle<ModuleViewBase> m_view;
    Engine::Handle<DependedUiBase> m_ui;
};

class ModulesContainer {
public:
    std::size_t ModuleContainersCount() const { return m_moduleContainers.size(); }

    // Null when no module of that name is registered.
    Modules::Module* TryGetModule(std::string_view name) const;
    Container* TryGetContainer(std::string_view name) const;
    // The same, with the error "<class> '<name>' not found" logged when there is none.
    Modules::Module* GetModule(std::string_view name) const;
    Container* GetContainer(std::string_view name) const;
    Container* GetContainer(const Modules::Module& module) const;
    // The module registered for a module's own container.
    Modules::Module* GetModule(const DI::Container& container) const;
    // The first registered module that shows; null when none does.
    Modules::Module* GetActiveModule() const;
    // The registered modules that are a T, in registration order.
    template <class T>
    std::vector<T*> GetModulesRealisation() const {
        std::vector<T*> found;
        for (const auto& container : m_moduleContainers) {
            if (auto* module = dynamic_cast<T*>(container->Module())) found.push_back(module);
        }
        return found;
    }

    void AddModuleFromContainer(const DI::Container& container, Container moduleContainer);
    // Forgets the module registered for `container`, if any.
    void RemoveContainer(const DI::Container& container);

private:
    std::vector<std::shared_ptr<Container>> m_moduleContainers;
    std::unordered_map<std::string, std::shared_ptr<Container>> m_moduleNameContainerMap;
    std::unordered_map<const Modules::Module*, std::shared_ptr<Container>> m_moduleContainerMap;
    // By the module's container; the entry outlives its module, so a module already destroyed
    // is still forgotten everywhere.
    std::unordered_map<const DI::Container*, std::shared_ptr<Container>> m_sceneContextModules;
};

}  // namespace Zarvo::Meta::Core::Modules
