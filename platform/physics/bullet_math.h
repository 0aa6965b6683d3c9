#pragma once
// Conversions between the engine's math types and Bullet's. Both use the same component order
// and the same (Hamilton) quaternion product, so values map one to one; Bullet does not care
// which way the world is handed.

#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/core/quat.h"
#include "platform/core/vec3.h"

namespace platform {

inline btVector3 toBullet(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 fromBullet(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion toBullet(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat fromBullet(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform toBullet(Vec3 position, Quat rotation) { return btTransform(toBullet(rotation), toBullet(position)); }

}  // namespace platform
