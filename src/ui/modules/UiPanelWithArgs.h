#pragma once
// The panel of a module shown with arguments: Args are the module's current show arguments.
//
//   UiPanelWithArgs<TUiPanelData, TModule, TModuleArgs>   data of class TUiPanelData
//                                                         (a ModuleWithArgsUiPanelData<TModule, TModuleArgs>)
//   UiPanelWithArgs<TModule, TModuleArgs>                 data of class ModuleWithArgsUiPanelData<TModule, TModuleArgs>

#include "meta/core/modules/ModuleUiPanel.h"
#include "meta/core/modules/ModuleUiPanelData.h"

#include <memory>

template <class... T>
class UiPanelWithArgs;

template <class TUiPanelData, class TModule, class TModuleArgs>
class UiPanelWithArgs<TUiPanelData, TModule, TModuleArgs>
    : public Zarvo::Meta::Core::Modules::ModuleUiPanel<TUiPanelData, TModule> {
public:
    // Empty without data.
    std::shared_ptr<TModuleArgs> Args() const {
        const auto& data = this->Data();
        return data != nullptr ? data->Args() : nullptr;
    }
};

template <class TModule, class TModuleArgs>
class UiPanelWithArgs<TModule, TModuleArgs>
    : public UiPanelWithArgs<Zarvo::Meta::Core::Modules::ModuleWithArgsUiPanelData<TModule, TModuleArgs>, TModule,
                             TModuleArgs> {};
