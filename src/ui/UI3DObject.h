#pragma once
// Shows a 3D model inside a UI layout: the model goes under the holder with a fixed local
// rotation and is scaled and moved so that its rendered bounds fit, centred, in the border
// box (holder-local, so the holder's own scale enlarges it). Main thread only.
//
// A model of a template is the holder's own copy; a caller's object shown without the copy
// flag stays the caller's: the next setup or ClearModel gives it back to the scene root
// instead of destroying it, and when it has nothing to measure it is left shown as it is.
// Models a setup replaces are destroyed at the end of the frame.

#include "platform/engine/scene/Component.h"
#include "platform/math/Bounds.h"
#include "platform/math/Vector3.h"
#include "platform/object/Object.h"

#include <string_view>

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine
namespace Model::Item {
class IItemView;
}

class UI3DObject : public Engine::Component {
public:
    // A copy of the template loaded from the built-in resources by `path`.
    Engine::Transform* Setup(std::string_view path);
    // A copy of `prefab` (copy) or `prefab` itself; with no template the holder is only emptied.
    Engine::Transform* Setup(Engine::GameObject* prefab, bool copy);
    // `instance` itself, at unit scale times the fit and the view's extra scale; removed, with
    // an error, when it has nothing to measure.
    Engine::Transform* SetupInstance(Engine::GameObject* instance, const Model::Item::IItemView& itemView);
    void ClearModel();
    Engine::Transform* GetTargetTransform() const;

    const Engine::Bounds& BorderBounds() const { return m_BorderBounds; }
    void SetBorderBounds(const Engine::Bounds& bounds) { m_BorderBounds = bounds; }
    const Engine::Bounds& NewObjectBounds() const { return m_NewObjectBounds; }
    Engine::Vector3 EulerAngles() const { return m_EulerAngles; }
    void SetEulerAngles(Engine::Vector3 angles) { m_EulerAngles = angles; }

private:
    friend bool RegisterUI3DObject();

    // Empties the holder; a caller's object goes back to the scene root.
    void RemoveModels();
    // The fit factor for the measured bounds, and the local position that centres them.
    float Fit(Engine::Transform& model, float extraScale);

    // Set in the template.
    Engine::Bounds m_BorderBounds;
    Engine::Vector3 m_EulerAngles;

    Engine::Bounds m_NewObjectBounds;
    Engine::Handle<Engine::Transform> m_TargetTransform;
    Engine::Vector3 m_LastEulerAngles;
    // The current model is the caller's object, not a copy.
    bool m_targetBorrowed = false;
};
