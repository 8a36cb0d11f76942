#pragma once
// What a UI element raises (a click, a new value): the calls authored in content, then the
// listeners added in code. Main thread only.
//
// An authored call names a method registered with Reflect::Register<T>(...).Method(name, &T::M)
// on its target component (or, failing that, on another component of the target's object),
// and passes the authored argument of the method's parameter kind; with m_dynamic, an event
// that carries a value of that kind passes its own value instead. Content:
//
//   "m_onClick": [ { "m_target": {"ref": 12}, "m_methodName": "OnClickBtnHaptic" },
//                  { "m_target": {"ref": 7}, "m_methodName": "SetVolume", "m_floatArgument": 0.5 } ]
//
// A call whose target is gone or names no registered method logs an error and the rest run.
// Listeners are called in the order they were added, over a snapshot: one may remove itself
// or another during the call. A listener added during the call hears the next one.

#include "platform/engine/scene/Component.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"
#include "platform/rx/CallbackList.h"
#include "platform/rx/Subscription.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine::UI {

struct PersistentCall {
    Handle<Component> m_target;
    std::string m_methodName;
    int m_intArgument = 0;
    float m_floatArgument = 0.0f;
    bool m_boolArgument = false;
    std::string m_stringArgument;
    bool m_dynamic = false;  // pass the event's value instead of the authored argument

    // `eventValue` is the event's value (std::monostate for none); `where` names the event in
    // messages ("Canvas/Play onClick").
    void Invoke(const Reflect::MethodArgument& eventValue, std::string_view where) const;
};

// Args: nothing, or one int, float, bool or std::string.
template <class... Args>
class UIEvent {
    static_assert(sizeof...(Args) <= 1, "a UI event carries at most one value");

public:
    using Listener = std::function<void(Args...)>;

    // `owner` and `name` only name the event in messages.
    UIEvent(const Component& owner, std::string name)
        : m_owner(owner), m_name(std::move(name)), m_listeners(std::make_shared<Listeners>()) {}
    UIEvent(const UIEvent&) = delete;
    UIEvent& operator=(const UIEvent&) = delete;

    // The listener stays while the subscription lives.
    Rx::Subscription AddListener(Listener listener) {
        return Listeners::Add(m_listeners, std::move(listener));
    }

    void Invoke(Args... args) {
        if (!m_persistentCalls.empty()) {
            const std::string where = m_owner.GetGameObject().Path() + " " + m_name;
            const Reflect::MethodArgument value{args...};
            const std::vector<PersistentCall> calls = m_persistentCalls;  // a call may edit the list
            for (const PersistentCall& call : calls) call.Invoke(value, where);
        }
        Listeners::Raise(m_listeners, [&](const Listener& listener) { listener(args...); });
    }

    std::vector<PersistentCall>& PersistentCalls() { return m_persistentCalls; }
    const std::vector<PersistentCall>& PersistentCalls() const { return m_persistentCalls; }
    std::size_t ListenerCount() const { return m_listeners->Count(); }

    // A serialized field of T holding the event's authored calls, for registration:
    //   Register<Button>("Button").Info().fields.push_back(UIEvent<>::Field("m_onClick", &Button::m_onClick));
    template <class T>
    static Reflect::FieldInfo Field(std::string fieldName, UIEvent T::*event) {
        return {std::move(fieldName), Reflect::ValueTypeOf<std::vector<PersistentCall>>(),
                [event](void* owner) -> void* { return &(static_cast<T*>(owner)->*event).m_persistentCalls; }};
    }

private:
    using Listeners = Rx::CallbackList<Listener>;

    const Component& m_owner;
    std::string m_name;
    std::vector<PersistentCall> m_persistentCalls;
    std::shared_ptr<Listeners> m_listeners;
};

}  // namespace Engine::UI
