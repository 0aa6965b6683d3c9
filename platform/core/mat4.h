#pragma once
// 4x4 float matrix, column-major as OpenGL expects: element (row r, column c) is m[c * 4 + r],
// so m[12..14] is the translation and the array uploads to a shader as-is. Matrices act on
// column vectors: (a * b) applies b first.
//
// View space matches the world: the camera looks along +Z with +Y up and +X right, so a view
// matrix is simply the inverse of the camera's trs(). perspective() and ortho() map view depth
// near..far to clip z -1..+1 (OpenGL), and perspective() puts the view depth in clip w.

#include <cmath>

#include "platform/core/quat.h"
#include "platform/core/vec3.h"
#include "platform/core/vec4.h"

namespace platform {

struct Mat4 {
    float m[16] = {1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f,
                   0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f};  // identity by default

    constexpr float& at(int row, int col) { return m[col * 4 + row]; }
    constexpr float at(int row, int col) const { return m[col * 4 + row]; }

    static constexpr Mat4 identity() { return Mat4{}; }
    static constexpr Mat4 zero() { return Mat4{{}}; }
    static constexpr Mat4 translate(Vec3 t);
    static constexpr Mat4 rotate(Quat q);
    static constexpr Mat4 scale(Vec3 s);
    // Maps a local point v to p + q * scale(s, v).
    static constexpr Mat4 trs(Vec3 p, Quat q, Vec3 s);
    // Vertical field of view in degrees; aspect is width / height.
    static Mat4 perspective(float fovYDegrees, float aspect, float zNear, float zFar);
    static Mat4 ortho(float left, float right, float bottom, float top, float zNear, float zFar);
    // View matrix of a camera at eye looking at target (see lookRotation for the up handling).
    static Mat4 lookAt(Vec3 eye, Vec3 target, Vec3 up = Vec3::up());

    // General inverse; the identity when the matrix is singular (to float precision).
    Mat4 inverse() const;
    constexpr Mat4 transpose() const;

    // Affine transform of a point: ignores the bottom row (no perspective divide).
    constexpr Vec3 transformPoint(Vec3 p) const;
    // Full homogeneous transform with the divide by w, for projection matrices. Returns the
    // undivided xyz when w is 0.
    Vec3 multiplyPoint(Vec3 p) const;
    // Upper 3x3 only: no translation. Scale is applied, so transform normals with
    // inverse().transpose() when the scale is not uniform.
    constexpr Vec3 transformDirection(Vec3 v) const;
    constexpr Vec3 multiplyVector(Vec3 v) const { return transformDirection(v); }
    constexpr Vec3 getPosition() const { return {m[12], m[13], m[14]}; }
};

constexpr Mat4 operator*(const Mat4& a, const Mat4& b) {
    Mat4 r = Mat4::zero();
    for (int c = 0; c < 4; ++c) {
        for (int k = 0; k < 4; ++k) {
            const float bkc = b.m[c * 4 + k];
            for (int row = 0; row < 4; ++row) r.m[c * 4 + row] += a.m[k * 4 + row] * bkc;
        }
    }
    return r;
}

constexpr Vec4 operator*(const Mat4& a, Vec4 v) {
    return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
            a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
            a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
            a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

constexpr bool operator==(const Mat4& a, const Mat4& b) {
    for (int i = 0; i < 16; ++i) {
        if (a.m[i] != b.m[i]) return false;
    }
    return true;
}
constexpr bool operator!=(const Mat4& a, const Mat4& b) {
    return !(a == b);
}

constexpr Mat4 Mat4::translate(Vec3 t) {
    Mat4 r;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    return r;
}

constexpr Mat4 Mat4::scale(Vec3 s) {
    Mat4 r;
    r.m[0] = s.x;
    r.m[5] = s.y;
    r.m[10] = s.z;
    return r;
}

constexpr Mat4 Mat4::trs(Vec3 p, Quat q, Vec3 s) {
    const float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    const float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    const float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    return Mat4{{(1.0f - 2.0f * (yy + zz)) * s.x, 2.0f * (xy + wz) * s.x, 2.0f * (xz - wy) * s.x,
                 0.0f, 2.0f * (xy - wz) * s.y, (1.0f - 2.0f * (xx + zz)) * s.y,
                 2.0f * (yz + wx) * s.y, 0.0f, 2.0f * (xz + wy) * s.z, 2.0f * (yz - wx) * s.z,
                 (1.0f - 2.0f * (xx + yy)) * s.z, 0.0f, p.x, p.y, p.z, 1.0f}};
}

constexpr Mat4 Mat4::rotate(Quat q) {
    return trs(Vec3::zero(), q, Vec3::one());
}

constexpr Mat4 Mat4::transpose() const {
    Mat4 r;
    for (int c = 0; c < 4; ++c) {
        for (int row = 0; row < 4; ++row) r.m[row * 4 + c] = m[c * 4 + row];
    }
    return r;
}

constexpr Vec3 Mat4::transformPoint(Vec3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
            m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

inline Vec3 Mat4::multiplyPoint(Vec3 p) const {
    const Vec3 v = transformPoint(p);
    const float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    return w != 0.0f ? v / w : v;
}

constexpr Vec3 Mat4::transformDirection(Vec3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

}  // namespace platform
