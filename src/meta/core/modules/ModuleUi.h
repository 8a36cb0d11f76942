#pragma once
// The UI of a module of class TModule: it shows and hides with the module, and its start
// panel gets the module (and, with arguments, the module's show arguments) as its data.
//
//   ModuleUi<TModule>                     data ModuleUiPanelData<TModule>
//   ModuleUiWithArgs<TModule, TShowArgs>  data ModuleWithArgsUiPanelData<TModule, TShowArgs>

#include "meta/core/modules/DependedUi.h"
#include "meta/core/modules/ModuleUiPanelData.h"

#include <memory>

namespace Zarvo::Meta::Core::Modules {

template <class TModule>
class ModuleUi : public DependedUi<TModule, Modules::Module> {
public:
    TModule* Module() const { return this->DependObject(); }

protected:
    void OnInit() override {
        DependedUi<TModule, Modules::Module>::OnInit();
        this->Follow(Module());
    }
    std::shared_ptr<UIPanelData> CreatePanelData() override {
        return std::make_shared<ModuleUiPanelData<TModule>>(Module());
    }
};

template <class TModule, class TShowArgs>
class ModuleUiWithArgs : public ModuleUi<TModule> {
public:
    // The module's current show arguments; empty without a module.
    std::shared_ptr<TShowArgs> Args() const {
        TModule* module = this->Module();
        return module != nullptr ? module->Args() : nullptr;
    }

protected:
    std::shared_ptr<UIPanelData> CreatePanelData() override {
        return std::make_shared<ModuleWithArgsUiPanelData<TModule, TShowArgs>>(this->Module());
    }
};

}  // namespace Zarvo::Meta::Core::Modules
