#pragma once
// The dependency-injection container: bindings of contracts to sources, resolution by
// contract and id, member injection from the type registry, sub-containers, and the
// lifetime of the services it made. Main thread only.
//
//   DI::Container c;
//   c.Bind<IAds>().To<Ads>().AsSingle();                    // contract -> implementation
//   c.Bind<Config>().FromInstance(config);                  // an existing object
//   c.BindInterfacesAndSelfTo<Shop, IShop, IStore>().AsSingle().NonLazy();
//   c.Bind<IClock>().WithId("real").FromMethod([](DI::Container&) { return MakeClock(); });
//   c.Decorate<IAds>().With<AdsProxy>();                    // AdsProxy(std::shared_ptr<IAds> inner)
//   c.Rebind<IAds>().To<TestAds>().AsSingle();              // a later installer replaces it
//   c.Start();                                              // NonLazy, queued injection, Initialize
//   std::shared_ptr<IAds> ads = c.Resolve<IAds>();          // AdsProxy wrapping TestAds
//
// [SECTION] Binding
//   Bind<T>() adds a binding: several bindings of one contract and id are all returned by
//   ResolveAll<T>(id), in binding order; Resolve<T>(id) needs exactly one. Rebind<T>() makes
//   a binding that supersedes every earlier binding of the same contract and id in this
//   container (installers run defaults first, replacements later). Superseded bindings are
//   never created.
//   BindInterfacesTo<Impl, I1, I2...>() binds Impl under each listed contract (C++ cannot
//   list bases, so the call names them); BindInterfacesAndSelfTo also binds Impl itself.
//   Lifetime interfaces (IInitializable, ITickable, IDisposable) need not be listed.
// [SECTION] Sources
//   FromNew (the default for concrete types): the container constructs the object, then
//   injects its registered members and calls its injection methods. A type may instead
//   take services in its constructor by declaring `using InjectConstructor = DI::Args<IFoo, IBar>;`
//   and a constructor taking (std::shared_ptr<IFoo>, std::shared_ptr<IBar>).
//   Members come from the type registry (TypeRegistry.h): a type with nothing registered
//   gets nothing injected. FromInstance(shared_ptr) hands out that object as is (Inject or
//   QueueForInject it when it needs filling); FromInstance(Object&) hands out an engine
//   object without owning it.
//   FromMethod(fn(Container&) -> shared_ptr<U>); FromComponentInNewPrefab(template): a new
//   copy of the template, injected, then its first U (itself first, then its children).
//   Components belong to their object: the container holds them without owning them, so a
//   consumer keeps an Engine::Handle<U> (an injected Handle member reads empty once it is gone).
// [SECTION] Scopes
//   AsTransient (the default): a new object per resolution. AsCached: one per binding.
//   AsSingle: one per container per concrete type, shared by every AsSingle binding of that
//   type; the first binding to be resolved makes it. FromInstance bindings are cached.
//   NonLazy: created in Start(); otherwise on first resolution.
// [SECTION] Decoration
//   Decorate<I>().With<D>() wraps every binding of I in this container and its children,
//   including bindings made later. D is constructed with the inner std::shared_ptr<I>, then
//   injected; several decorators nest in declaration order, a parent's outside a child's.
// [SECTION] Run-time contracts
//   BindInstance binds an existing object under a contract known only at run time (a class
//   found by walking the type registry's bases); Resolve<T>() and ResolveAll<T>() find it when
//   T is that class. Such bindings are cached; the container neither starts nor disposes them.
// [SECTION] Resolution
//   A container looks in itself, then its parents; a binding is built by the container that
//   holds it. Failures are logged (Engine::Debug::LogError) naming the contract, the id and
//   the type being built, and resolve to nullptr.
// Factories with run-time arguments are in Factory.h, the signal bus in SignalBus.h, contexts
// and installers in Context.h and Installer.h, scene loads with their contexts in SceneLoader.h.

#include "platform/data/Debug.h"
#include "platform/di/IInitializable.h"
#include "platform/di/TypeName.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

namespace Engine {
class Animator;
}

namespace DI {

class Container;
template <class TImpl, class... TContracts>
class Binder;
template <class TContract>
class Decorator;
template <class TFactory>
class FactoryBinder;

// Services a type takes in its constructor: `using InjectConstructor = DI::Args<IFoo, IBar>;`.
template <class... TContracts>
struct Args {};

enum class Scope { Transient, Cached, Single };

namespace Detail {

struct Services {
    IInitializable* initializable = nullptr;
    ITickable* tickable = nullptr;
    IDisposable* disposable = nullptr;
};

struct Binding {
    std::type_index contract = typeid(void);
    std::string id;
    std::type_index concrete = typeid(void);
    std::size_t order = 0;  // binding order within its container
    Scope scope = Scope::Transient;
    bool scopeSet = false;
    bool nonLazy = false;
    bool replaces = false;  // made by Rebind: supersedes earlier bindings of contract and id
    bool building = false;
    std::function<std::shared_ptr<void>(Container&)> create;       // a new concrete object
    std::shared_ptr<void> (*toContract)(const std::shared_ptr<void>&) = nullptr;
    Services (*services)(void* concrete) = nullptr;                 // null: implements none
    std::shared_ptr<void> instance;  // Cached: the concrete object
    std::shared_ptr<void> result;    // Cached and Single: what consumers get, decorated
};

template <class U, class C>
std::shared_ptr<void> CastTo(const std::shared_ptr<void>& concrete) {
    return std::shared_ptr<C>(std::static_pointer_cast<U>(concrete));
}

template <class U>
constexpr bool kHasServices =
    std::is_base_of_v<IInitializable, U> || std::is_base_of_v<ITickable, U> || std::is_base_of_v<IDisposable, U>;

template <class U>
Services ServicesOf(void* concrete) {
    U* u = static_cast<U*>(concrete);
    Services s;
    if constexpr (std::is_base_of_v<IInitializable, U>) s.initializable = u;
    if constexpr (std::is_base_of_v<ITickable, U>) s.tickable = u;
    if constexpr (std::is_base_of_v<IDisposable, U>) s.disposable = u;
    return s;
}

// An engine object handed out without ownership: its object or scene owns it.
template <class U>
std::shared_ptr<U> Unowned(U* object) {
    return std::shared_ptr<U>(std::shared_ptr<void>(), object);
}

template <class T>
constexpr bool kConstructible =
    !std::is_abstract_v<T> && !std::is_base_of_v<Engine::Component, T> &&
    (std::is_default_constructible_v<T> || requires { typename T::InjectConstructor; });

}  // namespace Detail

class Container {
public:
    Container();
    ~Container();  // disposes its services when started
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // [SECTION] Binding (during installation, before Start)
    template <class T>
    Binder<T, T> Bind();
    template <class T>
    Binder<T, T> Rebind();
    template <class TImpl, class... TContracts>
    Binder<TImpl, TContracts...> BindInterfacesTo();
    template <class TImpl, class... TContracts>
    Binder<TImpl, TImpl, TContracts...> BindInterfacesAndSelfTo();
    template <class T>
    Decorator<T> Decorate() { return Decorator<T>(*this); }
    // Lifetime order of services whose concrete type is T: lower first, default 0.
    template <class T>
    void BindExecutionOrder(int order) { m_executionOrders[typeid(T)] = order; }
    // TFactory is DI::Factory<Product, Args...> or a class derived from one (Factory.h).
    template <class TFactory>
    FactoryBinder<TFactory> BindFactory();
    // Declares T on the SignalBus this container resolves (SignalBus.h).
    template <class T>
    void DeclareSignal();
    // `instance` points to an object of the class `contract` (already upcast).
    void BindInstance(std::type_index contract, std::shared_ptr<void> instance, std::string id = {});
    // `object` as the registered class `contract`, which its own class is or derives from
    // (through registered bases); false, logged, when it is not. Not owned.
    bool BindInstance(const Reflect::TypeInfo& contract, Engine::Object& object, std::string id = {});
    // `object` under each interface of `type` (its class or one of its bases): every registered
    // base, at any depth, that is no engine object class. Not owned.
    void BindInterfaces(const Reflect::TypeInfo& type, Engine::Object& object);

    // [SECTION] Resolution
    template <class T>
    std::shared_ptr<T> Resolve(std::string_view id = {}) {
        return std::static_pointer_cast<T>(ResolveRaw(typeid(T), id, false));
    }
    // As Resolve, but an absent binding is no error.
    template <class T>
    std::shared_ptr<T> TryResolve(std::string_view id = {}) {
        return std::static_pointer_cast<T>(ResolveRaw(typeid(T), id, true));
    }
    // Every binding of T with this id: the root container's first, each in binding order.
    template <class T>
    std::vector<std::shared_ptr<T>> ResolveAll(std::string_view id = {});
    // A pointer to the contract type; null (logged unless optional) when unresolvable.
    std::shared_ptr<void> ResolveRaw(std::type_index contract, std::string_view id, bool optional);
    std::vector<std::shared_ptr<void>> ResolveAllRaw(std::type_index contract, std::string_view id);

    // A new T made as FromNew makes it: constructed, then injected by this container.
    template <class T>
    std::shared_ptr<T> Construct();
    // A new copy of `prefab` (Engine::Instantiate) under `parent` (local values kept), else at
    // the root of the active scene, its whole hierarchy injected (InjectGameObject) before
    // anything in it wakes. Null, logged, when no runtime runs.
    Engine::GameObject* InstantiatePrefab(const Engine::GameObject& prefab, Engine::Transform* parent = nullptr);
    // The same; then its first T, itself first, then its children (inactive ones included).
    // Null, logged, when there is none.
    template <class T>
    T* InstantiatePrefabForComponent(const Engine::GameObject& prefab, Engine::Transform* parent = nullptr);

    // [SECTION] Injection: members (fields and properties), bases first, then injection
    // methods, bases first. Required members that cannot be resolved stay empty and are logged.
    // `object` points to an instance of `type`; also the entry for animator state behaviours.
    void Inject(void* object, const Reflect::TypeInfo& type);
    // By the object's registered dynamic type; unregistered types have nothing to inject.
    void Inject(Engine::Object& object);
    // Every component of `root` and its descendants, inactive ones included, depth first.
    // An object carrying a GameObjectContext is filled by that context's container only: one
    // not yet installed is installed as a child of this container and injects its own part
    // (Context.h). Installer components are left out: the context that runs them injects them
    // first. The state behaviours of its animators are injected with their animator.
    void InjectGameObject(Engine::GameObject& root);
    // Injected in Start (a GameObject with its hierarchy); at once after Start.
    void QueueForInject(Engine::Object& object);
    // A plain object (a service, a data model) of a registered class, kept until Start
    // injects it; at once after Start. `object` points to an instance of `type`.
    void QueueForInject(std::shared_ptr<void> object, const Reflect::TypeInfo& type);

    // [SECTION] Hierarchy. The parent must outlive its children.
    std::unique_ptr<Container> CreateSubContainer();
    Container* Parent() const { return m_parent; }

    // [SECTION] Lifetime
    // Once, after installation: creates NonLazy bindings in binding order, injects queued
    // objects, then calls Initialize on the services of Single and Cached bindings.
    void Start();
    bool IsStarted() const { return m_started; }
    // Tick of every ITickable service, in execution order. Valid after Start.
    void Tick();
    // Once: Dispose of every IDisposable service, in the reverse of the initialisation order.
    void Dispose();

private:
    template <class, class...>
    friend class Binder;
    template <class>
    friend class Decorator;
    template <class>
    friend class FactoryBinder;

    using DecoratorFn = std::function<std::shared_ptr<void>(Container&, const std::shared_ptr<void>& inner)>;

    struct Started {
        Detail::Services services;
        int executionOrder;
        std::shared_ptr<void> keep;
    };

    explicit Container(Container* parent);

    Detail::Binding& AddBinding(std::type_index contract, bool replaces);
    std::shared_ptr<void> Produce(Detail::Binding& binding);
    std::shared_ptr<void> ProduceConcrete(Detail::Binding& binding);
    std::shared_ptr<void> ApplyDecorators(std::type_index contract, std::shared_ptr<void> value);
    bool IsSuperseded(const Detail::Binding& binding) const;
    void CollectAll(std::type_index contract, std::string_view id, std::vector<std::shared_ptr<void>>& out);
    int ExecutionOrderOf(std::type_index concrete) const;
    void InjectMembers(void* object, const Reflect::TypeInfo& type);
    void CallInjectMethods(void* object, const Reflect::TypeInfo& type);
    void InjectQueued(Engine::Object& object);
    void InjectBehaviours(Engine::Animator& animator);
    template <class T, class... TContracts>
    std::shared_ptr<T> ConstructWith(Args<TContracts...>);
    template <class T>
    void InjectNew(T& object);
    // The text after a failure: " while building 'Player'", or nothing.
    std::string BuildingSuffix() const;

    Container* m_parent = nullptr;
    std::vector<std::unique_ptr<Detail::Binding>> m_bindings;
    std::unordered_map<std::type_index, std::vector<Detail::Binding*>> m_byContract;
    std::unordered_map<std::type_index, std::shared_ptr<void>> m_singles;
    std::unordered_set<std::type_index> m_singlesBuilding;
    std::unordered_map<std::type_index, std::vector<DecoratorFn>> m_decorators;
    std::unordered_map<std::type_index, int> m_executionOrders;
    std::vector<Engine::Handle<Engine::Object>> m_injectQueue;
    std::vector<std::pair<std::shared_ptr<void>, const Reflect::TypeInfo*>> m_plainInjectQueue;
    std::vector<Started> m_services;  // initialisation order
    std::vector<const std::string*> m_building;  // names of the types being built, innermost last
    std::shared_ptr<Container*> m_anchor;        // read by factories that may outlive the container
    bool m_started = false;
    bool m_disposed = false;
};

// Returned by the Bind calls; every call applies to all the bindings it made.
template <class TImpl, class... TContracts>
class Binder {
public:
    Binder(Container& container, std::array<Detail::Binding*, sizeof...(TContracts)> bindings)
        : m_container(container), m_bindings(bindings) {}

    // Constructed by the container (FromNew) as U.
    template <class U>
    Binder<U, TContracts...> To() {
        Binder<U, TContracts...> next(m_container, m_bindings);
        next.FromNew();
        return next;
    }
    Binder& WithId(std::string id) {
        for (Detail::Binding* b : m_bindings) b->id = id;
        return *this;
    }

    Binder& FromNew() {
        static_assert(Detail::kConstructible<TImpl>,
                      "FromNew needs a concrete, non-component type that is default constructible or declares "
                      "InjectConstructor");
        SetSource<TImpl>([](Container& c) -> std::shared_ptr<void> { return c.Construct<TImpl>(); });
        return *this;
    }
    template <class U>
    Binder& FromInstance(std::shared_ptr<U> instance) {
        SetSource<U>([instance](Container&) -> std::shared_ptr<void> { return instance; });
        DefaultScope(Scope::Cached);
        return *this;
    }
    template <class U>
        requires std::is_base_of_v<Engine::Object, U>
    Binder& FromInstance(U& object) {
        return FromInstance(Detail::Unowned(&object));
    }
    // fn(Container&) -> std::shared_ptr<U>
    template <class F>
    Binder& FromMethod(F method) {
        using U = typename std::invoke_result_t<F&, Container&>::element_type;
        SetSource<U>([method = std::move(method)](Container& c) mutable -> std::shared_ptr<void> {
            std::shared_ptr<U> made = method(c);
            if (!made) Engine::Debug::LogError("The method bound for '{}' returned null{}", TypeName<U>(), c.BuildingSuffix());
            return made;
        });
        return *this;
    }
    Binder& FromComponentInNewPrefab(const Engine::GameObject& prefab) {
        static_assert(std::is_base_of_v<Engine::Component, TImpl>);
        SetSource<TImpl>([handle = Engine::Handle<const Engine::GameObject>(&prefab)](Container& c) -> std::shared_ptr<void> {
            const Engine::GameObject* p = handle.Get();
            if (p == nullptr) {
                Engine::Debug::LogError("The template for '{}' was destroyed before it was needed", TypeName<TImpl>());
                return nullptr;
            }
            TImpl* component = c.InstantiatePrefabForComponent<TImpl>(*p);
            return component ? Detail::Unowned(component) : nullptr;
        });
        return *this;
    }

    Binder& AsSingle() { return SetScope(Scope::Single); }
    Binder& AsCached() { return SetScope(Scope::Cached); }
    Binder& AsTransient() { return SetScope(Scope::Transient); }
    Binder& NonLazy() {
        for (Detail::Binding* b : m_bindings) b->nonLazy = true;
        return *this;
    }

private:
    template <class, class...>
    friend class Binder;
    template <class>
    friend class FactoryBinder;

    template <class U>
    void SetSource(std::function<std::shared_ptr<void>(Container&)> create) {
        static_assert((std::is_base_of_v<TContracts, U> && ...), "the implementation must derive from every contract");
        SetEach<U>(create, std::index_sequence_for<TContracts...>{});
    }
    template <class U, std::size_t... I>
    void SetEach(const std::function<std::shared_ptr<void>(Container&)>& create, std::index_sequence<I...>) {
        ((m_bindings[I]->concrete = typeid(U), m_bindings[I]->create = create,
          m_bindings[I]->toContract = &Detail::CastTo<U, TContracts>,
          m_bindings[I]->services = Detail::kHasServices<U> ? &Detail::ServicesOf<U> : nullptr),
         ...);
    }
    Binder& SetScope(Scope scope) {
        for (Detail::Binding* b : m_bindings) {
            b->scope = scope;
            b->scopeSet = true;
        }
        return *this;
    }
    void DefaultScope(Scope scope) {
        for (Detail::Binding* b : m_bindings) {
            if (!b->scopeSet) b->scope = scope;
        }
    }

    Container& m_container;
    std::array<Detail::Binding*, sizeof...(TContracts)> m_bindings;
};

template <class TContract>
class Decorator {
public:
    explicit Decorator(Container& container) : m_container(container) {}

    // D(std::shared_ptr<TContract> inner), then injected by the container of the binding.
    template <class D>
    void With() {
        static_assert(std::is_base_of_v<TContract, D> && std::is_constructible_v<D, std::shared_ptr<TContract>>,
                      "a decorator derives from the contract and is constructed from the inner instance");
        m_container.m_decorators[typeid(TContract)].push_back(
            [](Container& c, const std::shared_ptr<void>& inner) -> std::shared_ptr<void> {
                auto outer = std::make_shared<D>(std::static_pointer_cast<TContract>(inner));
                c.InjectNew(*outer);
                return std::shared_ptr<TContract>(outer);
            });
    }

private:
    Container& m_container;
};

template <class T>
Binder<T, T> Container::Bind() {
    Binder<T, T> binder(*this, {&AddBinding(typeid(T), false)});
    if constexpr (Detail::kConstructible<T>) binder.FromNew();
    return binder;
}

template <class T>
Binder<T, T> Container::Rebind() {
    Binder<T, T> binder(*this, {&AddBinding(typeid(T), true)});
    if constexpr (Detail::kConstructible<T>) binder.FromNew();
    return binder;
}

template <class TImpl, class... TContracts>
Binder<TImpl, TContracts...> Container::BindInterfacesTo() {
    static_assert(sizeof...(TContracts) > 0, "name the contracts: BindInterfacesTo<Impl, IFoo, IBar>()");
    Binder<TImpl, TContracts...> binder(*this, {&AddBinding(typeid(TContracts), false)...});
    if constexpr (Detail::kConstructible<TImpl>) binder.FromNew();
    return binder;
}

template <class TImpl, class... TContracts>
Binder<TImpl, TImpl, TContracts...> Container::BindInterfacesAndSelfTo() {
    Binder<TImpl, TImpl, TContracts...> binder(*this,
                                               {&AddBinding(typeid(TImpl), false), &AddBinding(typeid(TContracts), false)...});
    if constexpr (Detail::kConstructible<TImpl>) binder.FromNew();
    return binder;
}

template <class T>
std::vector<std::shared_ptr<T>> Container::ResolveAll(std::string_view id) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& value : ResolveAllRaw(typeid(T), id)) out.push_back(std::static_pointer_cast<T>(value));
    return out;
}

template <class T>
std::shared_ptr<T> Container::Construct() {
    static_assert(!std::is_base_of_v<Engine::Component, T>, "components are made on objects: FromComponentInNewPrefab");
    std::shared_ptr<T> object;
    if constexpr (requires { typename T::InjectConstructor; }) {
        object = ConstructWith<T>(typename T::InjectConstructor{});
    } else {
        object = std::make_shared<T>();
    }
    if (object) InjectNew(*object);
    return object;
}

template <class T, class... TContracts>
std::shared_ptr<T> Container::ConstructWith(Args<TContracts...>) {
    m_building.push_back(&TypeName<T>());
    std::tuple<std::shared_ptr<TContracts>...> args{Resolve<TContracts>()...};
    m_building.pop_back();
    const bool complete = std::apply([](const auto&... a) { return ((a != nullptr) && ...); }, args);
    if (!complete) return nullptr;  // the missing services are logged
    return std::apply([](auto&... a) { return std::make_shared<T>(std::move(a)...); }, args);
}

template <class T>
void Container::InjectNew(T& object) {
    if (const Reflect::TypeInfo* info = Reflect::Registry::Get().Find<T>()) Inject(&object, *info);
}

template <class T>
T* Container::InstantiatePrefabForComponent(const Engine::GameObject& prefab, Engine::Transform* parent) {
    Engine::GameObject* copy = InstantiatePrefab(prefab, parent);
    if (copy == nullptr) return nullptr;
    T* component = copy->GetComponentInChildren<T>(true);
    if (component == nullptr) {
        Engine::Debug::LogError("The template '{}' has no component '{}'{}", prefab.Name(), TypeName<T>(),
                                BuildingSuffix());
    }
    return component;
}

}  // namespace DI
