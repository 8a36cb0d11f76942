#pragma once
// The panel a module's UI opens, typed by its data and module:
//
//   ModuleUiPanel<TUiPanelData, TModule>   data of class TUiPanelData (a ModuleUiPanelData<TModule>)
//   ModuleUiPanel<TModule>                 data of class ModuleUiPanelData<TModule>

#include "meta/core/modules/ModuleUiPanelData.h"
#include "ui/UIPanel.h"

namespace Zarvo::Meta::Core::Modules {

template <class... T>
class ModuleUiPanel;

template <class TUiPanelData, class TModule>
class ModuleUiPanel<TUiPanelData, TModule> : public UiPanel<TUiPanelData> {
public:
    // The module of the panel's data; null without data.
    TModule* Module() const {
        const auto& data = this->Data();
        return data != nullptr ? data->Module() : nullptr;
    }
};

template <class TModule>
class ModuleUiPanel<TModule> : public ModuleUiPanel<ModuleUiPanelData<TModule>, TModule> {};

}  // namespace Zarvo::Meta::Core::Modules
