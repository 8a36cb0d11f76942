#pragma once
// The common base of a module's parts (the module, its view, its UI): the show arguments,
// the visibility, the subscriptions by stage and the lifecycle. Main thread only.
//
//   None --Init--> Inactive --Show--> Show --Hide--> Inactive;  destruction --> None
//
// Init (called by the container once the members are injected) files what OnInit subscribes
// under Inactive, where it lives until destruction; what is subscribed while shown is filed
// under Show and ends with the next Hide, before OnHide. IsShowed turns true after OnShow
// and false before anything else of a hide, so followers of IsShowed (a module's UI, the
// registry's show event) run after the show and before the rest of the hide.

#include "core/enums/SubscriptionStage.h"
#include "core/utils/ClassCheck.h"
#include "core/utils/StagedSubscriptions.h"
#include "platform/data/Debug.h"
#include "platform/engine/scene/Component.h"
#include "platform/reflect/ValueType.h"
#include "platform/rx/ReactiveProperty.h"

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>

namespace DI {
class Container;
}

namespace Zarvo::Meta::Core::Modules {

class BaseModule : public Engine::Component, public Zarvo::Core::Utils::StagedSubscriptions {
public:
    // The base of every module's show arguments.
    class AbstractArgs {
    public:
        virtual ~AbstractArgs() = default;
    };

    // The arguments of the current show; empty while hidden.
    const std::shared_ptr<AbstractArgs>& BaseArgs() const { return m_baseArgs; }
    const Rx::IReadOnlyReactiveProperty<bool>& IsShowed() const { return m_isShowed; }
    // The container the module was installed into.
    DI::Container* Container() const { return m_container; }
    void SetContainer(DI::Container* container) { m_container = container; }
    // The class name without namespace: the module's name in the registry.
    std::string TypeName() const;
    // The family's base: Module, ModuleViewBase or DependedUiBase.
    virtual std::type_index BaseClass() const = 0;

    void Init();
    void Show(std::shared_ptr<AbstractArgs> args);
    void Hide();

    // Binds this part into `container` (which becomes its Container): as its family base, and
    // unless it is exactly that base, also as the base under its TypeName, as its own class
    // with the other registered bases of that class (its interfaces), and as each concrete
    // class between. Its class and those between must be registered with their bases.
    void InstallBindings(DI::Container& container);

    void OnDestroy() override;

protected:
    virtual void OnInit() {}
    virtual void OnDeInit() {}
    virtual void OnShow() {}
    virtual void OnHide() {}
    // False, with the error logged, when a show with `args` must not go on (arguments of
    // another class than the module takes).
    virtual bool AcceptsArgs(const std::shared_ptr<AbstractArgs>& args) const;

private:
    std::shared_ptr<AbstractArgs> m_baseArgs;
    Rx::ReactiveProperty<bool> m_isShowed{false};
    DI::Container* m_container = nullptr;
};

// True when `args` is empty or a T; otherwise says that `who` takes no arguments of their class.
template <class T>
bool ArgsAre(const std::shared_ptr<BaseModule::AbstractArgs>& args, std::string_view who) {
    return Zarvo::Core::Utils::IsEmptyOr<T>(args, who, "show arguments");
}

}  // namespace Zarvo::Meta::Core::Modules
