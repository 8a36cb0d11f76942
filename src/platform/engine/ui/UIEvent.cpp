/*
 * Carries out the calls authored in content for a UI event and registers the fields those calls
 * are stored in. Invoke resolves the target handle, looks for the named method through the type
 * registry, chooses one argument and makes the call. Registration runs during static
 * initialisation, through the constant below. A call that cannot be resolved ends in a logged
 * error and a plain return, so the caller's loop goes on to the next call.
 */
#include "platform/engine/ui/UIEvent.h"

#include "platform/data/Debug.h"
#include "platform/engine/scene/GameObject.h"

namespace Engine::UI {

bool RegisterPersistentCall() {
    return Reflect::Register<PersistentCall>("PersistentCall")
        .Field("m_target", &PersistentCall::m_target)
        .Field("m_methodName", &PersistentCall::m_methodName)
        .Field("m_intArgument", &PersistentCall::m_intArgument)
        .Field("m_floatArgument", &PersistentCall::m_floatArgument)
        .Field("m_boolArgument", &PersistentCall::m_boolArgument)
        .Field("m_stringArgument", &PersistentCall::m_stringArgument)
        .Field("m_dynamic", &PersistentCall::m_dynamic);
}
namespace {
const bool registered = RegisterPersistentCall();

// True only when the event's value has exactly the type the parameter needs. Nothing is converted:
// an int value does not match a Float parameter, so Invoke then uses m_floatArgument.
bool Holds(const Reflect::MethodArgument& value, Reflect::MethodParameter kind) {
    switch (kind) {
        case Reflect::MethodParameter::None: return std::holds_alternative<std::monostate>(value);
        case Reflect::MethodParameter::Int: return std::holds_alternative<int>(value);
        case Reflect::MethodParameter::Float: return std::holds_alternative<float>(value);
        case Reflect::MethodParameter::Bool: return std::holds_alternative<bool>(value);
        case Reflect::MethodParameter::String: return std::holds_alternative<std::string>(value);
    }
    return false;
}

}  // namespace

void PersistentCall::Invoke(const Reflect::MethodArgument& eventValue, std::string_view where) const {
    Component* target = m_target.Get();
    if (target == nullptr) {
        Debug::LogError("{}: the call to \"{}\" has no target (it was never set or is destroyed)", where, m_methodName);
        return;
    }
    // The named component first, then the rest of its object: a reference to an object
    // lands on its transform.
    std::vector<Component*> candidates{target};
    // The list is finished before a method runs, so a method that adds or removes components
    // cannot disturb this loop.
    for (const auto& c : target->GetGameObject().Components()) {
        if (c.get() != target && !c->IsDestroying()) candidates.push_back(c.get());
    }
    for (Component* c : candidates) {
        const Reflect::TypeInfo* type = Reflect::Registry::Get().TypeOf(*c);
        const Reflect::MethodInfo* method = type ? type->FindMethod(m_methodName) : nullptr;
        if (method == nullptr) continue;
        Reflect::MethodArgument argument;
        // With m_dynamic set and an event value of 5, an Int method receives 5, while a String
        // method receives m_stringArgument.
        if (m_dynamic && Holds(eventValue, method->parameter)) {
            argument = eventValue;
        } else {
            switch (method->parameter) {
                case Reflect::MethodParameter::None: break;
                case Reflect::MethodParameter::Int: argument = m_intArgument; break;
                case Reflect::MethodParameter::Float: argument = m_floatArgument; break;
                case Reflect::MethodParameter::Bool: argument = m_boolArgument; break;
                case Reflect::MethodParameter::String: argument = m_stringArgument; break;
            }
        }
        // Only the first component that has the method is called, even if others have it too.
        method->call(c, argument);
        return;
    }
    Debug::LogError("{}: no component on \"{}\" has a method \"{}\" registered with .Method(...)", where,
                    target->GetGameObject().Path(), m_methodName);
}

}  // namespace Engine::UI
