#pragma once
// The one type registry. Each component, configuration asset and persisted record
// registers once, in its own .cpp: its name, base types, serialized fields by the names
// the system uses, and injected members. The content loader, the object copier, the
// container and the JSON storage all read it; no other list of fields exists.
//
//   static const bool registered = Reflect::Register<Player>("Player")
//       .Base<LevelInfo>()
//       .Field("m_stickSpeed", &Player::m_stickSpeed)
//       .Inject("m_ads", &Player::m_ads);
//
// A field may carry attributes (FieldAttribute): annotations of the layers above, kept with
// the field so that its one registration says everything about it.
//
// Injected members are std::shared_ptr<Contract> or Engine::Handle<T> (bound engine objects);
// InjectProperty takes a setter `void SetX(std::shared_ptr<Contract>)`; InjectMethod takes
// `void Construct()` or `void Construct(std::shared_ptr<A>, std::shared_ptr<B>...)`.
//
// Registration runs during static initialisation; lookups are valid from main() on.

#include "platform/reflect/ValueType.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {
class Object;
class Component;
class GameObject;
}  // namespace Engine

namespace Reflect {

// An annotation on a registered field, for the layer that attached it to find again; the
// registry only keeps it. One that declares `using Value = V;` fits only a field of type V,
// checked when the registration compiles.
class FieldAttribute {
public:
    virtual ~FieldAttribute() = default;

protected:
    FieldAttribute() = default;
    FieldAttribute(const FieldAttribute&) = default;
    FieldAttribute& operator=(const FieldAttribute&) = default;
};

struct FieldInfo {
    std::string name;
    const ValueType* type = nullptr;
    std::function<void*(void* owner)> address;  // owner points to the declaring type
    bool omitWhenEmpty = false;  // a text left out of stored records while empty (a null text)
    std::vector<std::shared_ptr<const FieldAttribute>> attributes;  // in the order given
};

// A member of a stored record that is reached through its accessors instead of its address:
// `read` hands the getter's value to `visit`; `write` lets `fill` read into a fresh value and
// passes it to the setter (false, calling nothing, when `fill` fails). A property without a
// setter is written and never read. Only the JSON storage looks at properties.
struct PropertyInfo {
    std::string name;
    const ValueType* type = nullptr;
    std::function<void(const void* owner, const std::function<void(const void* value)>& visit)> read;
    std::function<bool(void* owner, const std::function<bool(void* value)>& fill)> write;  // may be empty
};

// A member the container fills: a shared service pointer, found by contract and id.
struct InjectInfo {
    std::string name;
    std::type_index contract = typeid(void);
    std::string id;
    bool optional = false;
    std::function<void(void* owner, const std::shared_ptr<void>& value)> set;
};

// A method the container calls once after the members are filled. A method with
// parameters lists their contracts (empty ids, required) and is called through callWith.
struct InjectMethodInfo {
    std::string name;
    std::function<void(void* owner)> call;  // empty for methods with parameters
    std::vector<std::type_index> parameters;
    std::function<void(void* owner, const std::vector<std::shared_ptr<void>>& args)> callWith;
};

// A method content can name (UI event handlers): no parameter, or one int, float, bool or
// string. `call` returns false, calling nothing, when `owner` is not of the declaring type
// or `argument` does not hold the parameter's kind (std::monostate for none).
enum class MethodParameter { None, Int, Float, Bool, String };
using MethodArgument = std::variant<std::monostate, int, float, bool, std::string>;

struct MethodInfo {
    std::string name;
    MethodParameter parameter = MethodParameter::None;
    std::function<bool(Engine::Object* owner, const MethodArgument& argument)> call;
};

enum class TypeRole { Record, Component, Asset, Service };

// A rule content must keep beyond its fields' kinds (a speed above 0, a count under a limit),
// found by the content check and by every load. `field` is the field's path, e.g.
// "m_listChapters[2].m_speed"; the loader adds the file, object and component.
struct ContentProblem {
    std::string field;
    std::string problem;
};
using ContentProblems = std::vector<ContentProblem>;

class TypeInfo {
public:
    std::string name;  // the full name, e.g. "Model.Item.Currency.CoinsCurrency"
    std::string assembly;  // where stored type names say the class lives, e.g. "Zarvo.Modules"
    std::type_index cppType = typeid(void);
    TypeRole role = TypeRole::Record;
    bool isAbstract = false;  // std::is_abstract_v of the class: walks up a class chain skip these
    std::vector<FieldInfo> fields;  // own fields only; bases hold theirs
    std::vector<PropertyInfo> properties;  // own properties only; bases hold theirs
    std::vector<InjectInfo> injects;
    std::vector<InjectMethodInfo> injectMethods;
    std::vector<MethodInfo> methods;  // own methods only; bases hold theirs

    struct BaseLink {
        std::type_index cppType = typeid(void);
        std::function<void*(void*)> upcast;
        const TypeInfo* Resolve() const;
    };
    std::vector<BaseLink> bases;

    // Object* of this dynamic type -> pointer to the declaring type (as void*).
    std::function<void*(Engine::Object*)> fromObject;
    // Components: add one to an object. Assets: create one. Records: create one on the heap.
    std::function<Engine::Component*(Engine::GameObject&)> addComponent;
    std::function<std::unique_ptr<Engine::Object>()> createAsset;
    std::function<std::shared_ptr<void>()> createRecord;
    // The type's own content rules; bases hold theirs.
    std::function<void(const void* self, ContentProblems& problems)> check;

    bool IsA(const TypeInfo& other) const;
    // `self` (a pointer to this type) as a pointer to the base `target`, walking bases;
    // null when `target` is neither this type nor one of its bases.
    void* UpcastTo(void* self, std::type_index target) const;
    // The name as stored in "$type": "Name, Assembly" (just the name when no assembly is set).
    std::string QualifiedName() const;
    // Every field with its address in `self` (a pointer to this type), bases first.
    void ForEachField(void* self, const std::function<void(const FieldInfo&, void*)>& visit) const;
    // Every property with `self` as its declaring type (its owner), bases first.
    void ForEachProperty(void* self, const std::function<void(const PropertyInfo&, void* owner)>& visit) const;
    // The content rules of this type and its bases (bases first) over `self`.
    void CheckContent(const void* self, ContentProblems& problems) const;
    // Every field by name including bases; null when absent.
    const FieldInfo* FindField(std::string_view fieldName) const;
    // A method by name including bases (own first); null when absent.
    const MethodInfo* FindMethod(std::string_view methodName) const;
};

class Registry {
public:
    static Registry& Get();

    TypeInfo& Add(std::string name, std::type_index cppType);
    const TypeInfo* Find(std::string_view name) const;
    const TypeInfo* Find(std::type_index cppType) const;
    template <class T>
    const TypeInfo* Find() const { return Find(std::type_index(typeid(T))); }
    // The registered type of an object's dynamic class; null for unregistered classes.
    const TypeInfo* TypeOf(const Engine::Object& object) const;
    std::vector<const TypeInfo*> All() const;

private:
    std::unordered_map<std::string, std::unique_ptr<TypeInfo>> m_byName;
    std::unordered_map<std::type_index, TypeInfo*> m_byType;
};

template <class T>
class Register {
public:
    explicit Register(std::string name) : m_info(Registry::Get().Add(std::move(name), typeid(T))) {
        m_info.isAbstract = std::is_abstract_v<T>;
        if constexpr (std::is_base_of_v<Engine::Object, T>) {
            m_info.fromObject = [](Engine::Object* o) -> void* { return static_cast<T*>(o); };
        }
        if constexpr (std::is_base_of_v<Engine::Component, T>) {
            m_info.role = TypeRole::Component;
            if constexpr (!std::is_abstract_v<T>) {
                m_info.addComponent = [](auto& go) -> Engine::Component* {
                    return go.template AddComponent<T>();
                };
            }
        } else if constexpr (std::is_base_of_v<Engine::Object, T>) {
            m_info.role = TypeRole::Asset;
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
                m_info.createAsset = []() -> std::unique_ptr<Engine::Object> { return std::make_unique<T>(); };
            }
        } else if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            m_info.createRecord = []() -> std::shared_ptr<void> { return std::make_shared<T>(); };
        }
    }

    template <class B>
    Register& Base() {
        static_assert(std::is_base_of_v<B, T>);
        m_info.bases.push_back({typeid(B), [](void* p) -> void* { return static_cast<B*>(static_cast<T*>(p)); }});
        return *this;
    }

    // `attributes`, each a FieldAttribute, are attached to the field in the order given.
    template <class C, class V, class... A>
    Register& Field(std::string name, V C::*member, A... attributes) {
        static_assert(std::is_base_of_v<C, T>);
        static_assert((std::is_base_of_v<FieldAttribute, A> && ...));
        static_assert((FitsField<A, V>() && ...), "an attribute's Value must be the field's type");
        m_info.fields.push_back({std::move(name), ValueTypeOf<V>(), [member](void* owner) -> void* {
                                     return &(static_cast<T*>(owner)->*member);
                                 }});
        (m_info.fields.back().attributes.push_back(std::make_shared<const A>(std::move(attributes))), ...);
        return *this;
    }

    // A stored property: `getter` returns the value (by value or const reference); `setter`,
    // when given, takes it (by value or const reference). Without a setter it is written only.
    template <class C, class G>
    Register& Property(std::string name, G (C::*getter)() const) {
        return AddProperty<C, std::remove_cvref_t<G>>(std::move(name), getter, {});
    }
    template <class C, class G, class S>
    Register& Property(std::string name, G (C::*getter)() const, void (C::*setter)(S)) {
        using V = std::remove_cvref_t<G>;
        static_assert(std::is_same_v<V, std::remove_cvref_t<S>>, "the getter and the setter take one type");
        return AddProperty<C, V>(std::move(name), getter,
                                 [setter](void* owner, const std::function<bool(void*)>& fill) {
                                     V value{};
                                     if (!fill(&value)) return false;
                                     (static_cast<T*>(owner)->*setter)(std::move(value));
                                     return true;
                                 });
    }

    // The field registered last, a text, is left out of stored records while it is empty:
    // an unset text, which reads back as empty.
    Register& OmitWhenEmpty() {
        m_info.fields.back().omitWhenEmpty = true;
        return *this;
    }

    // `member` is a std::shared_ptr<Contract>.
    template <class C, class P>
    Register& Inject(std::string name, P C::*member, std::string id = {}, bool optional = false) {
        using Contract = typename P::element_type;
        m_info.injects.push_back({std::move(name), typeid(Contract), std::move(id), optional,
                                  [member](void* owner, const std::shared_ptr<void>& value) {
                                      static_cast<T*>(owner)->*member = std::static_pointer_cast<Contract>(value);
                                  }});
        return *this;
    }

    // `member` is an Engine::Handle<V> to an engine object (a component, an asset) bound under V.
    template <class C, class V>
    Register& Inject(std::string name, Engine::Handle<V> C::*member, std::string id = {}, bool optional = false) {
        m_info.injects.push_back({std::move(name), typeid(V), std::move(id), optional,
                                  [member](void* owner, const std::shared_ptr<void>& value) {
                                      static_cast<T*>(owner)->*member = Engine::Handle<V>(static_cast<V*>(value.get()));
                                  }});
        return *this;
    }

    // A property: the container calls `setter` with the resolved service.
    template <class C, class Contract>
    Register& InjectProperty(std::string name, void (C::*setter)(std::shared_ptr<Contract>), std::string id = {},
                             bool optional = false) {
        m_info.injects.push_back({std::move(name), typeid(Contract), std::move(id), optional,
                                  [setter](void* owner, const std::shared_ptr<void>& value) {
                                      (static_cast<T*>(owner)->*setter)(std::static_pointer_cast<Contract>(value));
                                  }});
        return *this;
    }

    template <class C>
    Register& InjectMethod(std::string name, void (C::*method)()) {
        m_info.injectMethods.push_back({std::move(name), [method](void* owner) { (static_cast<T*>(owner)->*method)(); }});
        return *this;
    }

    // An injection method taking services: each parameter is a std::shared_ptr<Contract>.
    template <class C, class P0, class... Ps>
    Register& InjectMethod(std::string name, void (C::*method)(std::shared_ptr<P0>, std::shared_ptr<Ps>...)) {
        InjectMethodInfo info;
        info.name = std::move(name);
        info.parameters = {std::type_index(typeid(P0)), std::type_index(typeid(Ps))...};
        info.callWith = [method](void* owner, const std::vector<std::shared_ptr<void>>& args) {
            CallWith(static_cast<T*>(owner), method, args, std::index_sequence_for<P0, Ps...>{});
        };
        m_info.injectMethods.push_back(std::move(info));
        return *this;
    }

    // The assembly part of the stored type name: "Model.Item.Currency.CoinsCurrency, Zarvo.Modules".
    Register& Assembly(std::string assembly) {
        m_info.assembly = std::move(assembly);
        return *this;
    }

    // A method content may call by name: `void M()` or `void M(P)` with P int, float, bool or
    // std::string (by value or const reference). Only for engine objects (components, assets).
    template <class C>
    Register& Method(std::string name, void (C::*method)()) {
        static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<Engine::Object, T>);
        m_info.methods.push_back({std::move(name), MethodParameter::None,
                                  [method](Engine::Object* owner, const MethodArgument& argument) {
                                      auto* self = dynamic_cast<T*>(owner);
                                      if (self == nullptr || !std::holds_alternative<std::monostate>(argument)) return false;
                                      (self->*method)();
                                      return true;
                                  }});
        return *this;
    }

    template <class C, class P>
    Register& Method(std::string name, void (C::*method)(P)) {
        static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<Engine::Object, T>);
        using V = std::remove_cvref_t<P>;
        static_assert(std::is_same_v<V, int> || std::is_same_v<V, float> || std::is_same_v<V, bool> ||
                          std::is_same_v<V, std::string>,
                      "a named method takes nothing, or one int, float, bool or std::string");
        constexpr MethodParameter parameter = std::is_same_v<V, int>     ? MethodParameter::Int
                                              : std::is_same_v<V, float> ? MethodParameter::Float
                                              : std::is_same_v<V, bool>  ? MethodParameter::Bool
                                                                         : MethodParameter::String;
        m_info.methods.push_back({std::move(name), parameter,
                                  [method](Engine::Object* owner, const MethodArgument& argument) {
                                      auto* self = dynamic_cast<T*>(owner);
                                      const V* value = std::get_if<V>(&argument);
                                      if (self == nullptr || value == nullptr) return false;
                                      (self->*method)(*value);
                                      return true;
                                  }});
        return *this;
    }

    // The type's content rules: `check(const T&, ContentProblems&)` adds a problem per broken rule.
    template <class F>
    Register& Check(F check) {
        m_info.check = [check](const void* self, ContentProblems& problems) {
            check(*static_cast<const T*>(self), problems);
        };
        return *this;
    }

    Register& Role(TypeRole role) {
        m_info.role = role;
        return *this;
    }

    operator bool() const { return true; }  // lets a registration initialise a static bool
    TypeInfo& Info() { return m_info; }

private:
    template <class A, class V>
    static constexpr bool FitsField() {
        if constexpr (requires { typename A::Value; }) {
            return std::is_same_v<typename A::Value, V>;
        } else {
            return true;
        }
    }

    template <class C, class V, class G>
    Register& AddProperty(std::string name, G getter,
                          std::function<bool(void*, const std::function<bool(void*)>&)> write) {
        static_assert(std::is_base_of_v<C, T>);
        m_info.properties.push_back({std::move(name), ValueTypeOf<V>(),
                                     [getter](const void* owner, const std::function<void(const void*)>& visit) {
                                         const V& value = (static_cast<const T*>(owner)->*getter)();
                                         visit(&value);
                                     },
                                     std::move(write)});
        return *this;
    }

    template <class C, class... Ps, std::size_t... I>
    static void CallWith(T* owner, void (C::*method)(std::shared_ptr<Ps>...),
                         const std::vector<std::shared_ptr<void>>& args, std::index_sequence<I...>) {
        (owner->*method)(std::static_pointer_cast<Ps>(args[I])...);
    }

    TypeInfo& m_info;
};

}  // namespace Reflect
