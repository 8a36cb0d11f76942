#pragma once
// Position, rotation and scale of a scene object, local to its parent, with the world
// values derived on request. The hierarchy itself is kept by GameObject.
//
// Changes are reported to one listener per process (the UI's layout, which sets it from a
// static initialiser), so what is derived from transforms is redone only when they change:
// a transform that reports changes (SetReportsChanges) reports a new local pose set through
// this API, and any write of an animation; every transform reports a new parent and objects
// copied or loaded under it (GameObject).

#include "platform/engine/scene/Component.h"
#include "platform/math/Matrix4x4.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

#include <string_view>

namespace Engine {

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform() = default;

    Vector3 LocalPosition() const { return m_localPosition; }
    void SetLocalPosition(const Vector3& p) { Assign(m_localPosition, p); }
    Quaternion LocalRotation() const { return m_localRotation; }
    void SetLocalRotation(const Quaternion& q) { Assign(m_localRotation, q.Normalized()); }
    Vector3 LocalScale() const { return m_localScale; }
    void SetLocalScale(const Vector3& s) { Assign(m_localScale, s); }
    Vector3 LocalEulerAngles() const { return m_localRotation.EulerAngles(); }
    void SetLocalEulerAngles(const Vector3& e) { Assign(m_localRotation, Quaternion::Euler(e)); }

    Vector3 Position() const;
    void SetPosition(const Vector3& world);
    Quaternion Rotation() const;
    void SetRotation(const Quaternion& world);
    Vector3 EulerAngles() const { return Rotation().EulerAngles(); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }
    Vector3 LossyScale() const;
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);

    Matrix4x4 LocalToWorldMatrix() const;
    Matrix4x4 WorldToLocalMatrix() const;
    Vector3 TransformPoint(const Vector3& p) const { return LocalToWorldMatrix().MultiplyPoint3x4(p); }
    Vector3 InverseTransformPoint(const Vector3& p) const { return WorldToLocalMatrix().MultiplyPoint3x4(p); }
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(Rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const { return LocalToWorldMatrix().MultiplyVector(v); }
    Vector3 InverseTransformVector(const Vector3& v) const { return WorldToLocalMatrix().MultiplyVector(v); }

    Vector3 Forward() const { return Rotation() * Vector3::Forward; }
    Vector3 Up() const { return Rotation() * Vector3::Up; }
    Vector3 Right() const { return Rotation() * Vector3::Right; }

    // Rotates by Euler angles in degrees about the object's own axes (Self) or the world's.
    void Rotate(const Vector3& eulerAngles, Space relativeTo = Space::Self);
    void Translate(const Vector3& translation, Space relativeTo = Space::Self);

    Transform* Parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    int ChildCount() const;
    Transform* GetChild(int index) const;
    // A child by name, or a path of names separated by '/'; null when absent.
    Transform* Find(std::string_view path) const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);

    // True for the UI's RectTransform: layout walks ask this every frame, a cast would cost more.
    bool IsRect() const { return m_isRect; }

    using ChangeListener = void (*)(Transform& changed);
    static void SetChangeListener(ChangeListener listener);
    bool ReportsChanges() const { return m_reportsChanges; }
    void SetReportsChanges(bool value) { m_reportsChanges = value; }
    // Tells the listener of a change now, whether or not this transform reports its pose.
    void ReportChange();

    void OnFieldsAnimated() override {
        if (m_reportsChanges) ReportChange();
    }

protected:
    // Sets a pose field; a new value is reported when this transform reports changes.
    template <class T>
    void Assign(T& field, const T& value) {
        const bool changed = m_reportsChanges && field != value;
        field = value;
        if (changed) ReportChange();
    }

    bool m_isRect = false;
    bool m_reportsChanges = false;
    Vector3 m_localPosition = Vector3::Zero;
    Quaternion m_localRotation = Quaternion::Identity;
    Vector3 m_localScale = Vector3::One;

    friend bool RegisterTransform();
};

}  // namespace Engine
