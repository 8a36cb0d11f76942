#pragma once
// The UI of a view of class TView over a module of class TModule: it shows and hides with
// that module; its start panel gets the plain panel data.
//
//   ViewUi<TView, TModule>
//   ViewUiWithArgs<TView, TModule, TShowArgs>   also the module's show arguments

#include "meta/core/modules/DependedUi.h"

#include <memory>

namespace Zarvo::Meta::Core::Modules {

template <class TView, class TModule>
class ViewUi : public DependedUi<TView, ModuleViewBase> {
public:
    TView* View() const { return this->DependObject(); }
    // The view's module; null without a view.
    TModule* Module() const {
        TView* view = View();
        return view != nullptr ? view->Module() : nullptr;
    }

protected:
    void OnInit() override {
        DependedUi<TView, ModuleViewBase>::OnInit();
        this->Follow(Module());
    }
};

template <class TView, class TModule, class TShowArgs>
class ViewUiWithArgs : public ViewUi<TView, TModule> {
public:
    std::shared_ptr<TShowArgs> Args() const {
        TModule* module = this->Module();
        return module != nullptr ? module->Args() : nullptr;
    }
};

}  // namespace Zarvo::Meta::Core::Modules
