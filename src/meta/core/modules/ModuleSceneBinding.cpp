/*
 * Fills a module's container from the objects of its scene or template. Install walks the given
 * roots, binding animator state behaviours as it meets them and collecting the module parts. The
 * parts are then sorted by family and bind themselves, and the Registrator is bound last.
 * SceneRoots finds the roots for a container that belongs to a scene.
 */
#include "meta/core/modules/ModuleSceneBinding.h"

#include "meta/core/modules/DependedUiBase.h"
#include "meta/core/modules/Module.h"
#include "meta/core/modules/ModuleViewBase.h"
#include "meta/core/modules/Registrator.h"
#include "platform/data/Debug.h"
#include "platform/di/Container.h"
#include "platform/di/Context.h"
#include "platform/engine/animation/Animator.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>
#include <limits>

namespace Zarvo::Meta::Core::Modules {
namespace {

// A state behaviour as its own class and each registered base other than the behaviour base.
void BindBehaviour(DI::Container& container, Engine::StateMachineBehaviour& behaviour) {
    const Reflect::Registry& registry = Reflect::Registry::Get();
    const Reflect::TypeInfo* type = registry.Find(typeid(behaviour));
    const Reflect::TypeInfo* base = registry.Find<Engine::StateMachineBehaviour>();
    if (type == nullptr) return;  // a behaviour content can't name is none of the container's
    // The address of the complete object, which matches the class found through typeid; UpcastTo
    // starts from it and adjusts it for each base.
    void* self = dynamic_cast<void*>(&behaviour);
    const auto bind = [&](const Reflect::TypeInfo& as) {
        // A shared_ptr that points at the behaviour but owns nothing: the container never deletes
        // it, so the behaviour must outlive its use there.
        container.BindInstance(as.cppType, std::shared_ptr<void>(std::shared_ptr<void>(), type->UpcastTo(self, as.cppType)));
    };
    bind(*type);
    std::vector<const Reflect::TypeInfo*> pending = {type};
    std::vector<const Reflect::TypeInfo*> bound;
    while (!pending.empty()) {
        const Reflect::TypeInfo* current = pending.back();
        pending.pop_back();
        for (const auto& link : current->bases) {
            const Reflect::TypeInfo* next = link.Resolve();
            // Leaves out the behaviour base and whatever lies above it, which all behaviours
            // share.
            if (next == nullptr || (base != nullptr && base->IsA(*next))) continue;
            pending.push_back(next);
            if (std::find(bound.begin(), bound.end(), next) != bound.end()) continue;
            bound.push_back(next);
            bind(*next);
        }
    }
}

// Modules bind first, then views, then UIs, so each finds what it depends on.
int ClassOrder(const BaseModule& part) {
    if (dynamic_cast<const Module*>(&part) != nullptr) return 1;
    if (dynamic_cast<const ModuleViewBase*>(&part) != nullptr) return 2;
    if (dynamic_cast<const DependedUiBase*>(&part) != nullptr) return 3;
    Engine::Debug::LogError("Unknown base type for {}", Reflect::CppName(typeid(part)));
    // An unknown part is logged but not dropped: it sorts last and still binds itself.
    return std::numeric_limits<int>::max();
}

}  // namespace

void ModuleSceneBinding::Install(DI::Container& container, const std::vector<Engine::GameObject*>& roots) {
    std::vector<BaseModule*> parts;
    for (Engine::GameObject* root : roots) {
        for (Engine::Animator* animator : root->GetComponentsInChildren<Engine::Animator>(true)) {
            for (Engine::StateMachineBehaviour* behaviour : animator->Behaviours()) BindBehaviour(container, *behaviour);
        }
        for (BaseModule* part : root->GetComponentsInChildren<BaseModule>(true)) parts.push_back(part);
    }
    std::vector<std::pair<int, BaseModule*>> ordered;
    // The order is worked out once per part, so an unknown one is logged once and not at each
    // comparison.
    for (BaseModule* part : parts) ordered.emplace_back(ClassOrder(*part), part);
    // Stable, so parts of one family keep the order they were collected in. View, UI, module gives
    // 2, 3, 1 and becomes module, view, UI.
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [order, part] : ordered) part->InstallBindings(container);
    // Nothing here resolves the Registrator, so NonLazy is what gets it created.
    container.Bind<Registrator>().AsSingle().NonLazy();
    container.BindExecutionOrder<Registrator>(-1);
}

std::vector<Engine::GameObject*> ModuleSceneBinding::SceneRoots(DI::Container& container) {
    // The cast passes null through, so a container without a context and one whose context isn't a
    // scene's both end in an empty list.
    auto* context = dynamic_cast<DI::SceneContext*>(container.TryResolve<DI::Context>().get());
    if (context == nullptr) return {};
    return context->GetGameObject().GetScene()->GetRootGameObjects();
}

}  // namespace Zarvo::Meta::Core::Modules
