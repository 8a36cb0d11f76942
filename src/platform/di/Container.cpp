/*
 * Turns bindings into objects. Each binding is a record in m_bindings, indexed by contract in
 * m_byContract; Produce makes its object through ProduceConcrete, casts it to the contract and
 * wraps it with ApplyDecorators. Creation recurses, because injecting a new object resolves
 * further contracts, so building marks catch loops and m_building supplies the type name for
 * messages. Bindings are added first; Start then runs once and fills m_services, which Tick and
 * Dispose walk. Lookups, decorators and execution orders climb the raw parent pointers.
 */
#include "platform/di/Container.h"

#include "platform/di/Context.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/content/ObjectCopier.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Transform.h"

#include <algorithm>

namespace DI {

namespace {

// Used where the stored pointer already has the contract's type, so no cast is needed.
std::shared_ptr<void> AsIs(const std::shared_ptr<void>& instance) { return instance; }

std::string Describe(std::type_index contract, std::string_view id) {
    if (id.empty()) return fmt::format("'{}'", TypeName(contract));
    return fmt::format("'{}' with id '{}'", TypeName(contract), id);
}

}  // namespace

Container::Container() : Container(nullptr) {}

Container::Container(Container* parent) : m_parent(parent), m_anchor(std::make_shared<Container*>(this)) {}

Container::~Container() {
    // Services are disposed while the container is still intact; this does nothing if it was never
    // started or is already disposed. The anchor is cleared afterwards, so whoever shares it reads
    // null instead of a dangling container.
    Dispose();
    *m_anchor = nullptr;
}

std::unique_ptr<Container> Container::CreateSubContainer() { return std::unique_ptr<Container>(new Container(this)); }

Detail::Binding& Container::AddBinding(std::type_index contract, bool replaces) {
    auto binding = std::make_unique<Detail::Binding>();
    binding->contract = contract;
    binding->replaces = replaces;
    // The order equals the index in m_bindings, which lets IsSuperseded tell earlier from later.
    // Records are allocated one by one, so the raw pointers in m_byContract and the returned
    // reference survive growth of the vector.
    binding->order = m_bindings.size();
    Detail::Binding& ref = *binding;
    m_byContract[contract].push_back(&ref);
    m_bindings.push_back(std::move(binding));
    return ref;
}

void Container::BindInstance(std::type_index contract, std::shared_ptr<void> instance, std::string id) {
    Detail::Binding& binding = AddBinding(contract, false);
    binding.id = std::move(id);
    binding.concrete = contract;
    binding.scope = Scope::Cached;
    // The services pointer stays null for these bindings, which is why Start passes over them.
    binding.create = [instance = std::move(instance)](Container&) { return instance; };
    binding.toContract = &AsIs;
}

bool Container::BindInstance(const Reflect::TypeInfo& contract, Engine::Object& object, std::string id) {
    const Reflect::TypeInfo* type = Reflect::Registry::Get().TypeOf(object);
    void* self = type != nullptr && type->fromObject ? type->fromObject(&object) : nullptr;
    // The upcast goes through registered bases and may change the address, so the contract's
    // pointer has to be stored rather than the object's own. Null means that no registered path
    // leads to the contract.
    void* asContract = self != nullptr ? type->UpcastTo(self, contract.cppType) : nullptr;
    if (asContract == nullptr) {
        Engine::Debug::LogError("Cannot bind '{}' as '{}': it is not one", type != nullptr ? type->name : object.Name(),
                                contract.name);
        return false;
    }
    // Aliasing an empty owner gives a pointer that tests true but owns nothing, so dropping the
    // last copy does not delete the object.
    BindInstance(contract.cppType, std::shared_ptr<void>(std::shared_ptr<void>(), asContract), std::move(id));
    return true;
}

void Container::BindInterfaces(const Reflect::TypeInfo& type, Engine::Object& object) {
    std::vector<const Reflect::TypeInfo*> bound;
    // The walk starts at the class but binds only what lies above it. Engine object classes are
    // still pushed, although they are not bound, so that interfaces further up through them are
    // reached.
    std::vector<const Reflect::TypeInfo*> pending = {&type};
    while (!pending.empty()) {
        const Reflect::TypeInfo* current = pending.back();
        pending.pop_back();
        for (const auto& link : current->bases) {
            const Reflect::TypeInfo* base = link.Resolve();
            if (base == nullptr) continue;
            pending.push_back(base);
            // An interface is no engine object; one reached twice is bound once.
            if (base->fromObject || std::find(bound.begin(), bound.end(), base) != bound.end()) continue;
            bound.push_back(base);
            BindInstance(*base, object);
        }
    }
}

std::string Container::BuildingSuffix() const {
    if (m_building.empty()) return {};
    return fmt::format(" while building '{}'", *m_building.back());
}

// The nearest container with a matching contract and id decides. One that has the contract only
// under other ids is passed over, but an ambiguous match ends the search, and is logged even for
// optional lookups.
std::shared_ptr<void> Container::ResolveRaw(std::type_index contract, std::string_view id, bool optional) {
    for (Container* c = this; c != nullptr; c = c->m_parent) {
        auto it = c->m_byContract.find(contract);
        if (it == c->m_byContract.end()) continue;
        // The effective bindings are the last Rebind and everything bound after it.
        Detail::Binding* found = nullptr;
        int count = 0;
        for (Detail::Binding* b : it->second) {
            if (b->id != id) continue;
            // A Rebind restarts the count: A, B, Rebind C ends at 1 and gives C, while A, Rebind
            // B, C ends at 2 and is ambiguous.
            if (b->replaces) count = 0;
            ++count;
            found = b;
        }
        // The owning container builds it, so a parent's binding finds its dependencies from the
        // parent upwards and does not see the bindings of the child that asked.
        if (count == 1) return c->Produce(*found);
        if (count > 1) {
            Engine::Debug::LogError(
                "Unable to resolve {}{}: it has {} bindings; use ResolveAll, or Rebind to replace the earlier ones",
                Describe(contract, id), BuildingSuffix(), count);
            return nullptr;
        }
    }
    if (!optional) Engine::Debug::LogError("Unable to resolve {}{}", Describe(contract, id), BuildingSuffix());
    return nullptr;
}

std::vector<std::shared_ptr<void>> Container::ResolveAllRaw(std::type_index contract, std::string_view id) {
    std::vector<std::shared_ptr<void>> out;
    CollectAll(contract, id, out);
    return out;
}

void Container::CollectAll(std::type_index contract, std::string_view id, std::vector<std::shared_ptr<void>>& out) {
    // Going to the parent first puts the root's objects at the front. A Rebind cuts off earlier
    // bindings in its own container only, so the parent's are still collected.
    if (m_parent != nullptr) m_parent->CollectAll(contract, id, out);
    auto it = m_byContract.find(contract);
    if (it == m_byContract.end()) return;
    std::size_t first = 0;
    for (std::size_t i = 0; i < it->second.size(); ++i) {
        // With A, Rebind B, C under one id, first ends at 1 and B and C are produced. Without a
        // Rebind it stays 0.
        if (it->second[i]->id == id && it->second[i]->replaces) first = i;
    }
    // Index walk: building one may bind more.
    for (std::size_t i = first; i < it->second.size(); ++i) {
        Detail::Binding* b = it->second[i];
        if (b->id != id) continue;
        if (auto value = Produce(*b)) out.push_back(std::move(value));
    }
}

// The id is compared as well, so a Rebind under another id leaves this binding in force. The
// binding must belong to this container, or the lookup by contract may throw.
bool Container::IsSuperseded(const Detail::Binding& binding) const {
    const auto& list = m_byContract.at(binding.contract);
    return std::any_of(list.begin(), list.end(), [&](const Detail::Binding* b) {
        return b->order > binding.order && b->replaces && b->id == binding.id;
    });
}

std::shared_ptr<void> Container::Produce(Detail::Binding& binding) {
    // The result is the decorated object, while the binding's instance or m_singles keeps the bare
    // one that Start needs for lifetime calls.
    if (binding.result) return binding.result;
    if (!binding.create) {
        Engine::Debug::LogError(
            "Unable to resolve {}{}: it is bound without a source; give it To<>, FromNew, FromInstance, FromMethod "
            "or FromComponentInNewPrefab",
            Describe(binding.contract, binding.id), BuildingSuffix());
        return nullptr;
    }
    // Reaching a binding again while its object is still being made means that the object depends
    // on itself, whatever the scope.
    if (binding.building) {
        Engine::Debug::LogError("Circular dependency: {} needs itself{}", Describe(binding.contract, binding.id),
                                BuildingSuffix());
        return nullptr;
    }
    binding.building = true;
    std::shared_ptr<void> concrete = ProduceConcrete(binding);
    std::shared_ptr<void> result = concrete ? ApplyDecorators(binding.contract, binding.toContract(concrete)) : nullptr;
    binding.building = false;
    // A null result is not stored, so a failed creation is tried again at the next resolution.
    if (result && binding.scope != Scope::Transient) binding.result = result;
    return result;
}

std::shared_ptr<void> Container::ProduceConcrete(Detail::Binding& binding) {
    switch (binding.scope) {
        case Scope::Transient:
            return binding.create(*this);
        case Scope::Cached:
            if (!binding.instance) binding.instance = binding.create(*this);
            return binding.instance;
        case Scope::Single: {
            auto it = m_singles.find(binding.concrete);
            // Singles are shared by concrete type: if IShop and IStore are both bound to Shop,
            // whichever is resolved second finds the object here. Each binding still casts and
            // decorates it for its own contract.
            if (it != m_singles.end()) return it->second;
            // The building flag covers one binding only. This set catches a loop through two
            // bindings of the same concrete type, such as Shop asking for IStore while it is being
            // built as IShop.
            if (!m_singlesBuilding.insert(binding.concrete).second) {
                Engine::Debug::LogError("Circular dependency: '{}' needs itself{}", TypeName(binding.concrete),
                                        BuildingSuffix());
                return nullptr;
            }
            std::shared_ptr<void> made = binding.create(*this);
            m_singlesBuilding.erase(binding.concrete);
            if (made) m_singles[binding.concrete] = made;
            return made;
        }
    }
    return nullptr;
}

std::shared_ptr<void> Container::ApplyDecorators(std::type_index contract, std::shared_ptr<void> value) {
    // This container's decorators sit inside its parents'.
    for (Container* c = this; c != nullptr && value; c = c->m_parent) {
        auto it = c->m_decorators.find(contract);
        if (it == c->m_decorators.end()) continue;
        // Decorators receive the binding's container, even those declared in a parent, so their
        // own dependencies resolve from there. With D1 and D2 here and P in the parent, the
        // outcome is P(D2(D1(value))).
        for (std::size_t i = 0; i < it->second.size() && value; ++i) value = it->second[i](*this, value);
    }
    return value;
}

int Container::ExecutionOrderOf(std::type_index concrete) const {
    // The nearest container that sets an order wins, even if it sets 0 over a parent's other
    // value.
    for (const Container* c = this; c != nullptr; c = c->m_parent) {
        auto it = c->m_executionOrders.find(concrete);
        if (it != c->m_executionOrders.end()) return it->second;
    }
    return 0;
}

void Container::Inject(void* object, const Reflect::TypeInfo& type) {
    m_building.push_back(&type.name);
    // Members of the whole class hierarchy are filled before any injection method runs, so a base
    // class method can already rely on members set in derived classes.
    InjectMembers(object, type);
    CallInjectMethods(object, type);
    m_building.pop_back();
}

void Container::InjectMembers(void* object, const Reflect::TypeInfo& type) {
    for (const auto& base : type.bases) {
        // The object travels as a bare address, so it must be adjusted to the base before that
        // base's setters use it.
        if (const Reflect::TypeInfo* b = base.Resolve()) InjectMembers(base.upcast(object), *b);
    }
    for (const auto& member : type.injects) {
        // An unresolved member is left untouched; its setter is not called with null.
        if (auto value = ResolveRaw(member.contract, member.id, member.optional)) member.set(object, value);
    }
}

void Container::CallInjectMethods(void* object, const Reflect::TypeInfo& type) {
    for (const auto& base : type.bases) {
        if (const Reflect::TypeInfo* b = base.Resolve()) CallInjectMethods(base.upcast(object), *b);
    }
    for (const auto& method : type.injectMethods) {
        if (method.parameters.empty()) {
            method.call(object);
            continue;
        }
        std::vector<std::shared_ptr<void>> args;
        args.reserve(method.parameters.size());
        // Parameters are resolved without an id and as required. All are tried before the check
        // below, so one run logs each missing one.
        for (std::type_index parameter : method.parameters) args.push_back(ResolveRaw(parameter, {}, false));
        if (std::any_of(args.begin(), args.end(), [](const auto& a) { return a == nullptr; })) {
            Engine::Debug::LogError("Skipped the injection method '{}' of '{}': a parameter could not be resolved",
                                    method.name, type.name);
            continue;
        }
        method.callWith(object, args);
    }
}

void Container::Inject(Engine::Object& object) {
    const Reflect::TypeInfo* type = Reflect::Registry::Get().TypeOf(object);
    if (type == nullptr || !type->fromObject) return;
    Inject(type->fromObject(&object), *type);
}

void Container::InjectBehaviours(Engine::Animator& animator) {
    const Reflect::Registry& registry = Reflect::Registry::Get();
    for (Engine::StateMachineBehaviour* behaviour : animator.Behaviours()) {
        // The type found is the dynamic one, so the address must be that of the most derived
        // object; the cast to void pointer gives it.
        if (const Reflect::TypeInfo* type = registry.Find(typeid(*behaviour))) Inject(dynamic_cast<void*>(behaviour), *type);
    }
}

void Container::InjectGameObject(Engine::GameObject& root) {
    if (auto* context = root.GetComponent<GameObjectContext>(); context != nullptr) {
        // An uninstalled context becomes a child of this container and takes over the object. An
        // installed one lets the walk continue only if this is its own container. The recursion
        // below repeats the test for each child, so nested contexts split off at any depth.
        if (!context->IsInstalled()) {
            context->Install(*this);
            return;
        }
        if (&context->GetContainer() != this) return;  // its own context fills it
    }
    // Index walks: an injection method may add components or children.
    for (std::size_t i = 0; i < root.Components().size(); ++i) {
        Engine::Component& component = *root.Components()[i];
        if (component.IsDestroying() || dynamic_cast<MonoInstaller*>(&component) != nullptr) continue;
        Inject(component);
        // Behaviours are not components, so the component walk would not reach them.
        if (auto* animator = dynamic_cast<Engine::Animator*>(&component)) InjectBehaviours(*animator);
    }
    for (std::size_t i = 0; i < root.Children().size(); ++i) InjectGameObject(*root.Children()[i]);
}

void Container::InjectQueued(Engine::Object& object) {
    if (auto* go = dynamic_cast<Engine::GameObject*>(&object)) {
        InjectGameObject(*go);
    } else {
        Inject(object);
    }
}

Engine::GameObject* Container::InstantiatePrefab(const Engine::GameObject& prefab, Engine::Transform* parent) {
    if (!Engine::Runtime::HasCurrent()) {
        Engine::Debug::LogError("Cannot copy the template '{}': no runtime is running", prefab.Name());
        return nullptr;
    }
    // The copy is made under an inactive holder so that nothing in it wakes before it is
    // injected; moving it to the scene root then wakes it as the template's flags say.
    Engine::GameObject* holder = Engine::GameObject::Create("DI holder");
    holder->SetActive(false);
    Engine::GameObject* copy = Engine::Instantiate(prefab, &holder->GetTransform());
    if (copy != nullptr) {
        InjectGameObject(*copy);
        // This must follow the injection, since leaving the inactive holder is what lets the copy
        // wake.
        copy->SetParent(parent != nullptr ? &parent->GetGameObject() : nullptr, false);
    }
    // The holder goes even when the copy failed; a copy that was made has already moved out of it.
    Engine::Destroy(holder);
    return copy;
}

void Container::QueueForInject(Engine::Object& object) {
    if (m_started) {
        InjectQueued(object);
        return;
    }
    // A handle is queued rather than a pointer, so an object destroyed before Start reads as empty
    // there and is skipped. Duplicates are dropped, so queueing twice before Start injects once.
    Engine::Handle<Engine::Object> handle(&object);
    if (std::find(m_injectQueue.begin(), m_injectQueue.end(), handle) == m_injectQueue.end()) {
        m_injectQueue.push_back(std::move(handle));
    }
}

void Container::QueueForInject(std::shared_ptr<void> object, const Reflect::TypeInfo& type) {
    if (m_started) {
        Inject(object.get(), type);
        return;
    }
    m_plainInjectQueue.emplace_back(std::move(object), &type);
}

void Container::Start() {
    if (m_started) {
        Engine::Debug::LogWarning("Container::Start called twice; the second call does nothing");
        return;
    }
    // Set before any work, so that an object queued by a constructor or injection method during
    // Start is injected at once and does not land in a queue being drained.
    m_started = true;
    // Producing one binding may add others, so the size is read again on each pass.
    for (std::size_t i = 0; i < m_bindings.size(); ++i) {
        Detail::Binding& b = *m_bindings[i];
        if (b.nonLazy && !IsSuperseded(b)) Produce(b);
    }
    auto queue = std::move(m_injectQueue);
    m_injectQueue.clear();
    for (const auto& handle : queue) {
        if (Engine::Object* object = handle.Get()) InjectQueued(*object);
    }
    auto plain = std::move(m_plainInjectQueue);
    m_plainInjectQueue.clear();
    for (const auto& [object, type] : plain) Inject(object.get(), *type);
    for (std::size_t i = 0; i < m_bindings.size(); ++i) {
        Detail::Binding& b = *m_bindings[i];
        if (b.services == nullptr || b.scope == Scope::Transient || IsSuperseded(b)) continue;
        // Cached and single bindings with lifetime interfaces are created here even when they are
        // not marked NonLazy. One that fails to build is left out of the service list.
        if (!Produce(b)) continue;
        // Lifetime calls go to the bare object, not to its decorators, because the services
        // function casts from the concrete type's address.
        std::shared_ptr<void> concrete = b.scope == Scope::Single ? m_singles[b.concrete] : b.instance;
        // One object bound under several contracts starts once.
        const bool seen = std::any_of(m_services.begin(), m_services.end(),
                                      [&](const Started& s) { return s.keep.get() == concrete.get(); });
        // Three contracts on one AsSingle type yield one entry; with AsCached and FromNew they
        // yield three objects and three entries. The execution order is read now, so setting it
        // later has no effect on this entry.
        if (!seen) m_services.push_back({b.services(concrete.get()), ExecutionOrderOf(b.concrete), concrete});
    }
    // Ties keep binding order.
    std::stable_sort(m_services.begin(), m_services.end(), [](const Started& a, const Started& b) {
        return a.executionOrder < b.executionOrder;
    });
    // Initialize waits for a full pass of its own, so each service can count on the others having
    // been created and the queues drained.
    for (std::size_t i = 0; i < m_services.size(); ++i) {
        if (IInitializable* s = m_services[i].services.initializable) s->Initialize();
    }
}

void Container::Tick() {
    // Ticks before Start or after Dispose are ignored.
    if (!m_started || m_disposed) return;
    for (std::size_t i = 0; i < m_services.size(); ++i) {
        if (ITickable* s = m_services[i].services.tickable) s->Tick();
    }
}

void Container::Dispose() {
    if (!m_started || m_disposed) return;
    // Set first, so a service that disposes the container from its own Dispose does not start a
    // second round.
    m_disposed = true;
    // The index is tested before it is decremented: three services are visited as 2, 1, 0, and an
    // empty list ends at once without wrapping the unsigned index.
    for (std::size_t i = m_services.size(); i-- > 0;) {
        if (IDisposable* s = m_services[i].services.disposable) s->Dispose();
    }
}

}  // namespace DI
