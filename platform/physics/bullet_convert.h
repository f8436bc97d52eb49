/*
 * Copies vectors, quaternions and poses between glm and Bullet component by component, with no
 * change of axes or units.
 */
#pragma once
// Conversions between the engine's glm types and Bullet's (internal to the physics module).
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace triform::physics_detail {

inline btVector3 to_bt(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}
// Bullet's constructor takes w last.
inline btQuaternion to_bt(const glm::quat& q) {
    return {q.x, q.y, q.z, q.w};
}
// btScalar can be double, depending on how Bullet is built, hence the casts.
inline glm::vec3 to_glm(const btVector3& v) {
    return {static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z())};
}
// glm's constructor takes w first, so identity goes from (0, 0, 0, 1) to (1, 0, 0, 0).
inline glm::quat to_glm(const btQuaternion& q) {
    return {static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
            static_cast<float>(q.z())};
}
inline btTransform to_bt(const glm::vec3& position, const glm::quat& rotation) {
    return btTransform(to_bt(rotation), to_bt(position));
}

}  // namespace triform::physics_detail
