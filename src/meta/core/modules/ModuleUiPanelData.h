#pragma once
// The data a module's UI hands to the panel it opens: the module, so the panel can read its
// state (and its show arguments). The forms share one name by their count of classes:
//
//   ModuleUiPanelData<>                         the module as its family base
//   ModuleUiPanelData<TModule>                  also as TModule
//   ModuleWithArgsUiPanelData<TModule, TArgs>   also the module's show arguments
//
// The module is held by handle: empty once it is destroyed.

#include "meta/core/modules/Module.h"
#include "platform/object/Object.h"
#include "ui/UIPanelData.h"

#include <memory>

namespace Zarvo::Meta::Core::Modules {

template <class... TModule>
class ModuleUiPanelData;

template <>
class ModuleUiPanelData<> : public UIPanelData {
public:
    explicit ModuleUiPanelData(Modules::Module* module) : m_moduleBase(module) {}

    Modules::Module* ModuleBase() const { return m_moduleBase.Get(); }
    void SetModuleBase(Modules::Module* module) { m_moduleBase = module; }

private:
    Engine::Handle<Modules::Module> m_moduleBase;
};

template <class TModule>
class ModuleUiPanelData<TModule> : public ModuleUiPanelData<> {
public:
    explicit ModuleUiPanelData(TModule* module) : ModuleUiPanelData<>(module), m_module(module) {}

    TModule* Module() const { return m_module.Get(); }
    void SetModule(TModule* module) {
        m_module = module;
        SetModuleBase(module);
    }

private:
    Engine::Handle<TModule> m_module;
};

template <class TModule, class TModuleArgs>
class ModuleWithArgsUiPanelData : public ModuleUiPanelData<TModule> {
public:
    using ModuleUiPanelData<TModule>::ModuleUiPanelData;

    // The module's current show arguments; empty without a module.
    std::shared_ptr<TModuleArgs> Args() const {
        TModule* module = this->Module();
        return module != nullptr ? module->Args() : nullptr;
    }
};

}  // namespace Zarvo::Meta::Core::Modules
