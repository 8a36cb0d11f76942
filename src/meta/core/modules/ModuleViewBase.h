#pragma once
// A module's view: presentation tied to the one module of its container.

#include "meta/core/modules/Module.h"

namespace Zarvo::Meta::Core::Modules {

class ModuleViewBase : public BaseModule {
public:
    std::type_index BaseClass() const override { return typeid(ModuleViewBase); }

    // The module of the same container, injected.
    Modules::Module* BaseModule() const { return m_baseModule.Get(); }
    void SetBaseModule(Modules::Module* module) { m_baseModule = module; }

private:
    friend bool RegisterModuleViewBase();
    Engine::Handle<Modules::Module> m_baseModule;
};

// A view of a module of class TModule.
template <class TModule>
class ModuleView : public ModuleViewBase {
public:
    TModule* Module() const { return dynamic_cast<TModule*>(BaseModule()); }
};

// A view whose module shows with arguments; Args are the module's.
template <class TModule, class TShowArgs>
class ModuleViewWithArgs : public ModuleView<TModule> {
public:
    std::shared_ptr<TShowArgs> Args() const {
        TModule* module = this->Module();
        return module != nullptr ? module->Args() : nullptr;
    }
};

}  // namespace Zarvo::Meta::Core::Modules
