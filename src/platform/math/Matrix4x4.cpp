/*
 * Builds transform and projection matrices and takes them apart again. TRS is the base for
 * placement: LookAt only works out a rotation and hands it on. Rotation and LossyScale reverse TRS
 * from the three basis columns, and both take the mirror sign from BasisDeterminant, so their
 * results must be used as a pair. Determinant and Inverse work on all sixteen fields and so also
 * cover projections.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>

namespace Engine {

namespace {

// Triple product of the upper-left 3x3 columns, ignoring translation. It is negative when the
// basis is mirrored.
float BasisDeterminant(const Matrix4x4& m) {
    const Vector3 c0(m.m00, m.m10, m.m20);
    const Vector3 c1(m.m01, m.m11, m.m21);
    const Vector3 c2(m.m02, m.m12, m.m22);
    return Vector3::Dot(Vector3::Cross(c0, c1), c2);
}

}  // namespace

// Expands q into a rotation matrix and scales each column by one component. The expansion assumes
// a unit q, as nothing is normalised here. For 90 degrees about z, zz and wz are 0.5, so column 0
// becomes (0, scale.x, 0).
Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion q, Vector3 scale) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 m;
    m.m00 = (1.0f - 2.0f * (yy + zz)) * scale.x;
    m.m10 = 2.0f * (xy + wz) * scale.x;
    m.m20 = 2.0f * (xz - wy) * scale.x;
    m.m01 = 2.0f * (xy - wz) * scale.y;
    m.m11 = (1.0f - 2.0f * (xx + zz)) * scale.y;
    m.m21 = 2.0f * (yz + wx) * scale.y;
    m.m02 = 2.0f * (xz + wy) * scale.z;
    m.m12 = 2.0f * (yz - wx) * scale.z;
    m.m22 = (1.0f - 2.0f * (xx + yy)) * scale.z;
    m.m03 = position.x;
    m.m13 = position.y;
    m.m23 = position.z;
    m.m33 = 1.0f;
    return m;
}

Matrix4x4 Matrix4x4::Perspective(float fovYDeg, float aspect, float zNear, float zFar) {
    const float f = 1.0f / std::tan(fovYDeg * 0.5f * Mathf::Deg2Rad);
    Matrix4x4 m;
    m.m00 = f / aspect;
    m.m11 = f;
    // With zNear 1 and zFar 3, m22 is -2 and m23 is -3: z = -1 gives -1 / 1 = -1, and z = -3 gives
    // 3 / 3 = 1.
    m.m22 = (zFar + zNear) / (zNear - zFar);
    m.m23 = 2.0f * zFar * zNear / (zNear - zFar);
    // Puts -z into w for the later divide; m33 must stay 0.
    m.m32 = -1.0f;
    return m;
}

Matrix4x4 Matrix4x4::LookAt(Vector3 from, Vector3 to, Vector3 up) {
    // If from equals to, the rotation is identity.
    return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::One);
}

// Both use the 2x2 minors of the top two rows (s) and the bottom two rows (c).
float Matrix4x4::Determinant() const {
    const float s0 = m00 * m11 - m10 * m01, s1 = m00 * m12 - m10 * m02;
    const float s2 = m00 * m13 - m10 * m03, s3 = m01 * m12 - m11 * m02;
    const float s4 = m01 * m13 - m11 * m03, s5 = m02 * m13 - m12 * m03;
    const float c5 = m22 * m33 - m32 * m23, c4 = m21 * m33 - m31 * m23;
    const float c3 = m21 * m32 - m31 * m22, c2 = m20 * m33 - m30 * m23;
    const float c1 = m20 * m32 - m30 * m22, c0 = m20 * m31 - m30 * m21;
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

Matrix4x4 Matrix4x4::Inverse() const {
    const float s0 = m00 * m11 - m10 * m01, s1 = m00 * m12 - m10 * m02;
    const float s2 = m00 * m13 - m10 * m03, s3 = m01 * m12 - m11 * m02;
    const float s4 = m01 * m13 - m11 * m03, s5 = m02 * m13 - m12 * m03;
    const float c5 = m22 * m33 - m32 * m23, c4 = m21 * m33 - m31 * m23;
    const float c3 = m21 * m32 - m31 * m22, c2 = m20 * m33 - m30 * m23;
    const float c1 = m20 * m32 - m30 * m22, c0 = m20 * m31 - m30 * m21;
    const float det = s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
    // Only an exact zero or a non-finite determinant is rejected, since small ones can be valid: a
    // uniform scale of 0.01 gives about 1e-6.
    if (det == 0.0f || !std::isfinite(det)) return Zero;
    const float k = 1.0f / det;
    Matrix4x4 r;
    // Transposed cofactors over the determinant: columns 0 and 1 use the c minors, columns 2 and 3
    // the s minors.
    r.m00 = (m11 * c5 - m12 * c4 + m13 * c3) * k;
    r.m01 = (-m01 * c5 + m02 * c4 - m03 * c3) * k;
    r.m02 = (m31 * s5 - m32 * s4 + m33 * s3) * k;
    r.m03 = (-m21 * s5 + m22 * s4 - m23 * s3) * k;
    r.m10 = (-m10 * c5 + m12 * c2 - m13 * c1) * k;
    r.m11 = (m00 * c5 - m02 * c2 + m03 * c1) * k;
    r.m12 = (-m30 * s5 + m32 * s2 - m33 * s1) * k;
    r.m13 = (m20 * s5 - m22 * s2 + m23 * s1) * k;
    r.m20 = (m10 * c4 - m11 * c2 + m13 * c0) * k;
    r.m21 = (-m00 * c4 + m01 * c2 - m03 * c0) * k;
    r.m22 = (m30 * s4 - m31 * s2 + m33 * s0) * k;
    r.m23 = (-m20 * s4 + m21 * s2 - m23 * s0) * k;
    r.m30 = (-m10 * c3 + m11 * c1 - m12 * c0) * k;
    r.m31 = (m00 * c3 - m01 * c1 + m02 * c0) * k;
    r.m32 = (-m30 * s3 + m31 * s1 - m32 * s0) * k;
    r.m33 = (m20 * s3 - m21 * s1 + m22 * s0) * k;
    return r;
}

Quaternion Matrix4x4::Rotation() const {
    Vector3 right = Vector3(m00, m10, m20).Normalized();
    const Vector3 up = Vector3(m01, m11, m21).Normalized();
    const Vector3 forward = Vector3(m02, m12, m22).Normalized();
    if (right == Vector3::Zero || up == Vector3::Zero || forward == Vector3::Zero) {
        return Quaternion::Identity;
    }
    // FromBasis needs a right-handed basis, and negating one column restores that. It must be x,
    // to match LossyScale.
    if (BasisDeterminant(*this) < 0.0f) right = -right;
    return Quaternion::FromBasis(right, up, forward);
}

Vector3 Matrix4x4::LossyScale() const {
    const float sx = Vector3(m00, m10, m20).Magnitude();
    // Signs are not recovered per axis: scale (1, -2, 3) without rotation reads back as (-1, 2,
    // 3), and Rotation supplies a half turn about z.
    return {BasisDeterminant(*this) < 0.0f ? -sx : sx, Vector3(m01, m11, m21).Magnitude(),
            Vector3(m02, m12, m22).Magnitude()};
}

}  // namespace Engine
