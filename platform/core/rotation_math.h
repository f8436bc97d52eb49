#pragma once
// Euler angles in degrees, applied z, then x, then y (roll, pitch, yaw), as level designers
// write them; +z is forward, +y up, +x right.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace triform {

glm::quat quat_from_euler_degrees(const glm::vec3& degrees);
// Angles in [0, 360).
glm::vec3 euler_degrees_from_quat(const glm::quat& rotation);
// The rotation whose forward (+z) points along `direction` with its up towards `up`.
glm::quat look_rotation(const glm::vec3& direction, const glm::vec3& up = {0.0f, 1.0f, 0.0f});
// Signed angle in degrees between two vectors around `axis`.
float signed_angle_degrees(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis);
float angle_degrees(const glm::vec3& from, const glm::vec3& to);

}  // namespace triform
