#pragma once
// Which members of a config class are remote, under which key and of which kind: one table
// per class, registered once in the class's .cpp next to its type registration.
//
//   static const bool remote = RemoteFieldTable::Register<AbstractAdConfig>()
//       .Field(&AbstractAdConfig::m_interstitialTimeout, Attributes::RemoteFloatField("interstitial_timeout"));
//
// A class's remote members are its bases' (bases first, as the type registry lists them),
// then its own in the order registered. The member's type must be the kind's Value.
// Registration runs during static initialisation; lookups are valid from main() on.

#include "core/remote_configs/RemoteField.h"

#include "platform/json/Serializer.h"
#include "platform/reflect/ValueType.h"

#include <functional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Zarvo::Core::RemoteConfigs {

// One remote member; `self` points to an object of the class that registered it.
struct RemoteMember {
    std::string key;
    // Parses `text` by the member's kind and stores it when it parses (true); `failure`
    // tells a failure beyond a bad text (a malformed int list).
    std::function<bool(void* self, const std::string& text, std::string& failure)> set;
    std::function<std::string(const void* self)> toJson;  // the member's value, one line
};

class RemoteFieldTable {
public:
    template <class T>
    class Registration {
    public:
        template <class C, class V, class F>
        Registration& Field(V C::*member, F declaration) {
            static_assert(std::is_base_of_v<C, T>);
            static_assert(std::is_base_of_v<Attributes::RemoteField, F>);
            static_assert(std::is_same_v<typename F::Value, V>, "the member's type must be the kind's Value");
            std::string key = declaration.Name();
            m_members.push_back(
                {std::move(key),
                 [member, declaration = std::move(declaration)](void* self, const std::string& text,
                                                                std::string& failure) {
                     // Parsed aside, so a text that does not parse leaves the member as it was.
                     V converted{};
                     bool parsed = false;
                     if constexpr (requires { declaration.TryParse(text, converted, failure); }) {
                         parsed = declaration.TryParse(text, converted, failure);
                     } else {
                         parsed = declaration.TryParse(text, converted);
                     }
                     if (parsed) static_cast<T*>(self)->*member = std::move(converted);
                     return parsed;
                 },
                 [member](const void* self) {
                     return Json::Serializer(Json::Settings{.indent = -1})
                         .ValueToJson(&(static_cast<const T*>(self)->*member), *Reflect::ValueTypeOf<V>());
                 }});
            return *this;
        }

        operator bool() const { return true; }  // lets a registration initialise a static bool

    private:
        friend class RemoteFieldTable;
        explicit Registration(std::vector<RemoteMember>& members) : m_members(members) {}
        std::vector<RemoteMember>& m_members;
    };

    template <class T>
    static Registration<T> Register() {
        return Registration<T>(Tables()[std::type_index(typeid(T))]);
    }

    // The class's own remote members (not its bases'); null when it registered none.
    static const std::vector<RemoteMember>* Of(std::type_index type);

private:
    static std::unordered_map<std::type_index, std::vector<RemoteMember>>& Tables();
};

}  // namespace Zarvo::Core::RemoteConfigs
