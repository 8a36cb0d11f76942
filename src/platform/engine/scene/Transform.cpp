/*
 * Derives world position, rotation and scale from the local pose by walking up the parents on
 * every call; nothing is cached, so a query costs more the deeper the object sits. World setters
 * convert into the parent's space and store through Assign, which decides whether the listener
 * hears of it. Hierarchy calls go to GameObject, whose child list also is the sibling order.
 */
#include "platform/engine/scene/Transform.h"

#include "platform/engine/scene/GameObject.h"
#include "platform/engine/scene/Lifecycle.h"
#include "platform/reflect/TypeRegistry.h"

#include <algorithm>

namespace Engine {

bool RegisterTransform() {
    return Reflect::Register<Transform>("Transform")
        .Field("m_localPosition", &Transform::m_localPosition)
        .Field("m_localRotation", &Transform::m_localRotation)
        .Field("m_localScale", &Transform::m_localScale);
}
namespace {
const bool registered = RegisterTransform();
// Constant-initialised, so it can't overwrite a listener that another file's static initialiser
// has already set.
Transform::ChangeListener changeListener = nullptr;
}  // namespace

void Transform::SetChangeListener(ChangeListener listener) { changeListener = listener; }

void Transform::ReportChange() {
    if (changeListener != nullptr) changeListener(*this);
}

Vector3 Transform::Position() const {
    const Transform* parent = Parent();
    return parent ? parent->LocalToWorldMatrix().MultiplyPoint3x4(m_localPosition) : m_localPosition;
}

// Inverse of Position(): under an unrotated parent at x = 10 with scale 2, world x = 12 is stored
// as local x = 1. Needs an invertible parent matrix, so no zero scale above.
void Transform::SetPosition(const Vector3& world) {
    const Transform* parent = Parent();
    Assign(m_localPosition, parent ? parent->WorldToLocalMatrix().MultiplyPoint3x4(world) : world);
}

Quaternion Transform::Rotation() const {
    const Transform* parent = Parent();
    return parent ? parent->Rotation() * m_localRotation : m_localRotation;
}

void Transform::SetRotation(const Quaternion& world) {
    const Transform* parent = Parent();
    // World is parent * local, so the parent's inverse goes on the left; normalizing keeps
    // rounding from building up.
    Assign(m_localRotation, (parent ? Quaternion::Inverse(parent->Rotation()) * world : world).Normalized());
}

// Multiplies scales per axis and ignores rotation, so it is inexact when a rotated object sits
// under a non-uniformly scaled parent.
Vector3 Transform::LossyScale() const {
    const Transform* parent = Parent();
    return parent ? Vector3::Scale(parent->LossyScale(), m_localScale) : m_localScale;
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    SetPosition(p);
    SetRotation(q);
}

Matrix4x4 Transform::LocalToWorldMatrix() const {
    Matrix4x4 local = Matrix4x4::TRS(m_localPosition, m_localRotation, m_localScale);
    const Transform* parent = Parent();
    return parent ? parent->LocalToWorldMatrix() * local : local;
}

Matrix4x4 Transform::WorldToLocalMatrix() const { return LocalToWorldMatrix().Inverse(); }

void Transform::Rotate(const Vector3& eulerAngles, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulerAngles);
    if (relativeTo == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world case multiplies on
        // the left.
        Assign(m_localRotation, (m_localRotation * q).Normalized());
    } else {
        SetRotation(q * Rotation());
    }
}

void Transform::Translate(const Vector3& translation, Space relativeTo) {
    // A Self translation is rotated but not scaled: its length is in world units even under a
    // scaled parent.
    SetPosition(Position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

Transform* Transform::Parent() const {
    GameObject* p = GetGameObject().Parent();
    return p ? &p->GetTransform() : nullptr;
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    GetGameObject().SetParent(parent ? &parent->GetGameObject() : nullptr, worldPositionStays);
}

int Transform::ChildCount() const { return static_cast<int>(GetGameObject().Children().size()); }

Transform* Transform::GetChild(int index) const {
    const auto& children = GetGameObject().Children();
    if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
    return &children[static_cast<std::size_t>(index)]->GetTransform();
}

// An empty path returns this transform itself.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current != nullptr) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (const auto& child : current->GetGameObject().Children()) {
            // The first child of that name wins, with no backtracking: "A/B" is null if only a
            // second "A" holds "B".
            if (child->Name() == name) {
                next = &child->GetTransform();
                break;
            }
        }
        current = next;
        // "Arm/Hand" leaves "Hand" for the next round; the last name leaves an empty path, which
        // ends the loop.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
    const GameObject& self = GetGameObject();
    const GameObject* parent = self.Parent();
    if (parent == nullptr) return 0;
    const auto& siblings = parent->Children();
    for (std::size_t i = 0; i < siblings.size(); ++i) {
        if (siblings[i].get() == &self) return static_cast<int>(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject& self = GetGameObject();
    GameObject* parent = self.Parent();
    if (parent == nullptr || Lifecycle::RefusesMove(self, nullptr, "SetSiblingIndex")) return;
    auto& siblings = parent->m_children;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& c) { return c.get() == &self; });
    if (it == siblings.end()) return;
    // Take ownership out first, or erase would destroy the object.
    std::unique_ptr<GameObject> moved = std::move(*it);
    siblings.erase(it);
    // Clamped after the removal, so the index is the final place: in A, B, C, moving A to 2 gives
    // B, C, A.
    auto at = static_cast<std::size_t>(std::clamp(index, 0, static_cast<int>(siblings.size())));
    siblings.insert(siblings.begin() + static_cast<std::ptrdiff_t>(at), std::move(moved));
}

}  // namespace Engine
