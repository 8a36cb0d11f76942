/*
 * Fits a model into the border box under the holder. Both ways of setting up first empty the
 * holder, then parent the model, reset its local transform and call Fit, which measures the model
 * as it then stands and sets its scale and position. m_targetBorrowed remembers whether the shown
 * model is the caller's, and RemoveModels acts on it at the next setup or clear.
 */
#include "ui/UI3DObject.h"

#include "core/utils/SceneObjectTools.h"
#include "core/utils/TransformTools.h"
#include "platform/data/Debug.h"
#include "platform/engine/content/ObjectCopier.h"
#include "platform/engine/content/Resources.h"
#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/reflect/TypeRegistry.h"
#include "ui/IItemView.h"

#include <cmath>

using Zarvo::Core::Utils::SceneObjectTools;
using Zarvo::Core::Utils::TransformTools;

bool RegisterUI3DObject() {
    return Reflect::Register<UI3DObject>("UI3DObject")
        .Field("m_BorderBounds", &UI3DObject::m_BorderBounds)
        .Field("m_EulerAngles", &UI3DObject::m_EulerAngles);
}

namespace {

const bool registered = RegisterUI3DObject();

// Deactivated first, so that the model is not seen for the rest of the frame when destruction
// waits for its end.
void Remove(Engine::GameObject& model) {
    model.SetActive(false);
    Engine::Destroy(&model);
}

}  // namespace

Engine::Transform* UI3DObject::GetTargetTransform() const { return m_TargetTransform.Get(); }

Engine::Transform* UI3DObject::Setup(std::string_view path) {
    return Setup(Engine::Resources::Load<Engine::GameObject>(path), true);
}

Engine::Transform* UI3DObject::Setup(Engine::GameObject* prefab, bool copy) {
    RemoveModels();
    if (prefab == nullptr) return m_TargetTransform.Get();
    Engine::Transform& holder = GetTransform();
    // Read before the model is parented and written back afterwards, so whatever parenting does to
    // the local scale does not count.
    const Engine::Vector3 scale = prefab->GetTransform().LocalScale();
    Engine::GameObject* model = prefab;
    if (copy) {
        model = Engine::Instantiate(*prefab, Engine::Vector3::Zero, Engine::Quaternion::Identity, &holder);
        if (model == nullptr) return m_TargetTransform.Get();
    } else {
        model->GetTransform().SetParent(&holder, true);
    }
    Engine::Transform& transform = model->GetTransform();
    transform.SetLocalScale(scale);
    transform.SetLocalPosition(Engine::Vector3::Zero);
    transform.SetLocalEulerAngles(m_EulerAngles);
    m_LastEulerAngles = m_EulerAngles;
    m_TargetTransform = &transform;
    m_targetBorrowed = !copy;
    // Fit gives 0 when the measured bounds have no size; it has then changed neither scale nor
    // position.
    if (Fit(transform, 1.0f) == 0.0f && copy) Remove(*model);
    return m_TargetTransform.Get();
}

Engine::Transform* UI3DObject::SetupInstance(Engine::GameObject* instance, const Model::Item::IItemView& itemView) {
    RemoveModels();
    if (instance == nullptr) return m_TargetTransform.Get();
    Engine::Transform& transform = instance->GetTransform();
    transform.SetParent(&GetTransform(), false);
    transform.SetLocalScale(Engine::Vector3::One);
    transform.SetLocalPosition(Engine::Vector3::Zero);
    transform.SetLocalEulerAngles(m_EulerAngles);
    m_LastEulerAngles = m_EulerAngles;
    m_TargetTransform = &transform;
    m_targetBorrowed = false;
    if (Fit(transform, itemView.MultipleScale()) == 0.0f) {
        Engine::Debug::LogError("Not found any renderer on {} - so just remove it", instance->Name());
        Remove(*instance);
        return m_TargetTransform.Get();
    }
    // Applied after the fit, so the scale and position are those worked out for m_EulerAngles, not
    // for this rotation.
    if (itemView.NeedOverrideRotation()) transform.SetLocalEulerAngles(itemView.OverrideRotation());
    return m_TargetTransform.Get();
}

float UI3DObject::Fit(Engine::Transform& model, float extraScale) {
    m_NewObjectBounds = SceneObjectTools::GetSceneObjectBounds(model.GetGameObject());
    if (m_NewObjectBounds.Size() == Engine::Vector3::Zero) return 0.0f;
    const Engine::Transform& holder = GetTransform();
    // The border is turned into world lengths to be compared with the measured bounds. A rotated
    // or mirrored holder can give negative components, hence the absolute values.
    const Engine::Vector3 size = holder.TransformVector(m_BorderBounds.Size());
    const Engine::Bounds border(holder.TransformPoint(m_BorderBounds.center),
                                {std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)});
    const float s = TransformTools::Calculate3DObjectScale(m_NewObjectBounds, border);
    model.SetLocalScale(model.LocalScale() * (s * extraScale));
    const Engine::Vector3 origin = holder.Position();
    // The model's pivot stands at the holder's origin, so scaling by s moves its centre from d to
    // d * s. With an unscaled holder at 0, the border centre at x = 10, the model's centre at x =
    // 2, s = 3 and no extra scale, the position is 10 - 2 * 3 = 4, and the scaled centre lands on
    // 4 + 6 = 10.
    model.SetLocalPosition(
        holder.InverseTransformVector((border.center - origin) - (m_NewObjectBounds.center - origin) * s));
    return s;
}

void UI3DObject::RemoveModels() {
    // A caller's object is not the holder's to destroy.
    Engine::Transform* target = m_TargetTransform.Get();
    // Must come before the children are removed, or the caller's object would go with them. One
    // the caller has already moved elsewhere is left where it is.
    if (m_targetBorrowed && target != nullptr && target->Parent() == &GetTransform()) target->SetParent(nullptr, true);
    m_targetBorrowed = false;
    TransformTools::RemoveAllChildren(GetTransform());
}

void UI3DObject::ClearModel() { RemoveModels(); }
