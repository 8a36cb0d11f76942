/*
 * Fills a dependency injection container from a list of installers and finds which context an
 * object belongs to. Install is the shared sequence. Subclasses shape it through two virtual
 * steps: AddListedInstallers appends their own installers, and OwnRoots names the objects to
 * search for installer components and later queue for injection. Project, scene and object
 * contexts differ mainly in those roots. Component contexts have no container until
 * Install(parent) creates one, and Of returns only contexts that are installed.
 */
#include "platform/di/Context.h"

#include "platform/data/Debug.h"
#include "platform/engine/content/ObjectCopier.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Runtime.h"
#include "platform/engine/scene/Scene.h"
#include "platform/reflect/TypeRegistry.h"

namespace DI {

namespace {

// The installer components of `object` and below, depth first, outside other object contexts.
void CollectInstallers(Engine::GameObject& object, const Context& owner, std::vector<MonoInstaller*>& out) {
    auto* context = object.GetComponent<GameObjectContext>();
    // The owner's own object must pass this test, or an object context would stop at its root and
    // find nothing. Any other object context cuts off its whole subtree.
    if (context != nullptr && context != &owner) return;
    for (MonoInstaller* installer : object.GetComponents<MonoInstaller>()) out.push_back(installer);
    for (const auto& child : object.Children()) CollectInstallers(*child, owner, out);
}

template <class T>
std::shared_ptr<T> NotOwned(T* object) {
    // The aliasing constructor with an empty owner gives a pointer that has no control block and
    // deletes nothing. It is valid only as long as the context that owns the object.
    return std::shared_ptr<T>(std::shared_ptr<void>(), object);
}

}  // namespace

void Context::AddInstaller(std::shared_ptr<Installer> installer) {
    // Taken before the move below empties the shared pointer.
    Installer* raw = installer.get();
    m_installers.push_back({std::move(installer), {}, raw});
}

void Context::AddInstaller(ScriptableObjectInstaller& asset) { m_installers.push_back({nullptr, &asset, &asset}); }

void Context::AddInstaller(MonoInstaller& component) { m_installers.push_back({nullptr, &component, &component}); }

void Context::AddPreInstall(std::function<void(Context&)> hook) { m_preInstall.push_back(std::move(hook)); }

void Context::Install(Container& parent) {
    if (m_container != nullptr) {
        Engine::Debug::LogWarning("Context::Install(parent) on a context that has a container; the call does nothing");
        return;
    }
    m_container = parent.CreateSubContainer();
    Install();
}

void Context::Install() {
    if (m_container == nullptr) {
        Engine::Debug::LogError("Context::Install without a container: install a context component under a parent");
        return;
    }
    if (m_installed) {
        Engine::Debug::LogWarning("Context::Install called twice; the second call does nothing");
        return;
    }
    // Set before any hook runs, so a hook that calls Install again gets the warning instead of
    // recursing.
    m_installed = true;
    m_container->Bind<Context>().FromInstance(NotOwned(this));
    m_container->Bind<Container>().FromInstance(NotOwned(m_container.get()));
    // Index walks: hooks add installers, and may add hooks.
    for (std::size_t i = 0; i < m_preInstall.size(); ++i) m_preInstall[i](*this);
    if (m_extraBindings) m_extraBindings(*m_container);
    // Must come before OwnRoots: a project context creates its template copies here, and those
    // copies are its roots.
    AddListedInstallers();
    const std::vector<Engine::GameObject*> roots = OwnRoots();
    std::vector<MonoInstaller*> found;
    for (Engine::GameObject* root : roots) CollectInstallers(*root, *this, found);
    for (MonoInstaller* installer : found) AddInstaller(*installer);
    for (std::size_t i = 0; i < m_installers.size(); ++i) {
        // Copied, not referenced, because an installer that adds another can reallocate the list.
        // The size is read again each turn, so with 3 entries, one added by the last runs as index
        // 3.
        Entry entry = m_installers[i];
        if (entry.owned) {
            const Reflect::TypeInfo* type = Reflect::Registry::Get().Find(typeid(*entry.installer));
            // The type found is the most derived one, so the address must be that of the complete
            // object, which the cast to void* gives. An unregistered type skips injection but
            // still installs its bindings.
            if (type != nullptr) m_container->Inject(dynamic_cast<void*>(entry.installer), *type);
        } else if (Engine::Object* object = entry.object.Get()) {
            m_container->Inject(*object);
        } else {
            Engine::Debug::LogError("Installer {} of the context was destroyed before Install; skipped", i);
            continue;
        }
        // Each installer is injected just before it runs, so it can receive what earlier
        // installers bound.
        entry.installer->InstallBindings(*m_container);
    }
    for (Engine::GameObject* root : roots) m_container->QueueForInject(*root);
    m_container->Start();
}

void ProjectContext::AddListedInstallers() {
    for (auto& installer : m_plain) {
        if (installer) AddInstaller(installer);
    }
    for (const auto& asset : m_assets) {
        if (ScriptableObjectInstaller* installer = asset.Get()) AddInstaller(*installer);
    }
    for (const auto& prefab : m_prefabs) {
        const Engine::GameObject* source = prefab.Get();
        if (source == nullptr) continue;
        Engine::GameObject* copy = Engine::Instantiate(*source);
        if (copy == nullptr) continue;
        Engine::Runtime::Current().DontDestroyOnLoad(*copy);
        m_copies.emplace_back(copy);
    }
}

std::vector<Engine::GameObject*> ProjectContext::OwnRoots() const {
    std::vector<Engine::GameObject*> roots;
    for (const auto& copy : m_copies) {
        if (Engine::GameObject* root = copy.Get()) roots.push_back(root);
    }
    return roots;
}

void Context::DisposeContainer() {
    // A component context that was never installed has no container to dispose.
    if (m_container != nullptr) m_container->Dispose();
}

Context* Context::Of(const Engine::GameObject& object) {
    for (const Engine::GameObject* o = &object; o != nullptr; o = o->Parent()) {
        // A context not yet installed is passed over, and the search goes on to the parents and
        // then the scene.
        auto* context = o->GetComponent<GameObjectContext>();
        if (context != nullptr && context->IsInstalled()) return context;
    }
    if (Engine::Scene* scene = object.GetScene()) {
        SceneContext* context = SceneContext::Find(*scene);
        if (context != nullptr && context->IsInstalled()) return context;
    }
    return nullptr;
}

SceneContext* SceneContext::Find(const Engine::Scene& scene) {
    for (Engine::GameObject* root : scene.GetRootGameObjects()) {
        if (auto* context = root->GetComponent<SceneContext>()) return context;
    }
    return nullptr;
}

std::vector<Engine::GameObject*> SceneContext::OwnRoots() const {
    Engine::Scene* scene = GetGameObject().GetScene();
    return scene != nullptr ? scene->GetRootGameObjects() : std::vector<Engine::GameObject*>{};
}

std::vector<Engine::GameObject*> GameObjectContext::OwnRoots() const { return {&GetGameObject()}; }

namespace {
const bool registered =
    Reflect::Register<SceneContext>("SceneContext") && Reflect::Register<GameObjectContext>("GameObjectContext");
}  // namespace

}  // namespace DI
