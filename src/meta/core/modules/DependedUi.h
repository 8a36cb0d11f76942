#pragma once
// A module's UI that depends on one object of its container: the module (TBase = Module) or
// the view (TBase = ModuleViewBase), of class T.

#include "meta/core/modules/DependedUiBase.h"
#include "meta/core/modules/Module.h"
#include "meta/core/modules/ModuleViewBase.h"

#include <type_traits>

namespace Zarvo::Meta::Core::Modules {

template <class T, class TBase>
class DependedUi : public DependedUiBase {
    static_assert(std::is_same_v<TBase, Module> || std::is_same_v<TBase, ModuleViewBase>);

public:
    // Null when the container holds none of class T.
    T* DependObject() const {
        if constexpr (std::is_same_v<TBase, Module>) {
            return dynamic_cast<T*>(ContainerModule());
        } else {
            return dynamic_cast<T*>(ContainerView());
        }
    }

protected:
    // Follows the visibility of the module: shows with it (without arguments), hides with it.
    void OnShowed(bool isShowed) {
        if (IsShowed().Value() == isShowed) return;
        if (isShowed) {
            Show(nullptr);
        } else {
            Hide();
        }
    }
    // What OnInit subscribes lives until the UI is destroyed.
    void Follow(Modules::Module* module) {
        if (module != nullptr) Subscribe(module->IsShowed(), [this](bool isShowed) { OnShowed(isShowed); });
    }
};

}  // namespace Zarvo::Meta::Core::Modules
