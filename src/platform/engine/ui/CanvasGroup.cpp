/*
 * Answers what alpha, interactability and hit blocking apply at an object by walking from it
 * towards the root and folding in each enabled group met. Nothing is cached, so a changed group or
 * a new parent counts at the next query. With no enabled group on the path the results are 1, true
 * and true.
 */
#include "platform/engine/ui/CanvasGroup.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/reflect/TypeRegistry.h"

namespace Engine::UI {

bool RegisterCanvasGroup() {
    return Reflect::Register<CanvasGroup>("CanvasGroup")
        .Field("m_alpha", &CanvasGroup::m_alpha)
        .Field("m_interactable", &CanvasGroup::m_interactable)
        .Field("m_blocksRaycasts", &CanvasGroup::m_blocksRaycasts)
        .Field("m_ignoreParentGroups", &CanvasGroup::m_ignoreParentGroups);
}
namespace {
const bool registered = RegisterCanvasGroup();

// Calls `visit` for each enabled group from `object` upwards, stopping after the first
// object whose group ignores its parents.
template <class Visit>
void ForEachGroup(const GameObject& object, Visit visit) {
    for (const GameObject* g = &object; g != nullptr; g = g->Parent()) {
        bool stop = false;
        for (const CanvasGroup* group : g->GetComponents<CanvasGroup>()) {
            if (!group->Enabled()) continue;
            visit(*group);
            // Noted rather than acted on, so other groups on the same object still count before
            // the walk ends.
            stop = stop || group->IgnoreParentGroups();
        }
        if (stop) return;
    }
}

}  // namespace

float CanvasGroup::AlphaAt(const GameObject& object) {
    float alpha = 1.0f;
    // Two groups at 0.5 on the path give 0.25.
    ForEachGroup(object, [&](const CanvasGroup& g) { alpha *= g.m_alpha; });
    return alpha;
}

bool CanvasGroup::InteractableAt(const GameObject& object) {
    bool yes = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { yes = yes && g.m_interactable; });
    return yes;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject& object) {
    bool yes = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { yes = yes && g.m_blocksRaycasts; });
    return yes;
}

}  // namespace Engine::UI
