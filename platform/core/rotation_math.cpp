/*
 * Converts between Euler angles and quaternions, builds a facing rotation from a direction, and
 * measures angles between vectors. The two Euler conversions must agree on the order Ry * Rx * Rz:
 * one multiplies in that order and the other reads the angles back from the matrix it produces.
 * Vectors too short to have a direction give a fixed answer instead of a division by zero.
 */
#include "platform/core/rotation_math.h"

#include <cmath>
#include <glm/geometric.hpp>
#include <glm/gtc/matrix_access.hpp>
#include <glm/mat3x3.hpp>

namespace triform {
namespace {

float wrap_degrees(float angle) {
    // fmod keeps the sign, so -90 stays -90 and then becomes 270. Values just under a full turn
    // snap to 0: -0.0001 would otherwise come out as about 359.9999.
    float wrapped = std::fmod(angle, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    if (wrapped >= 359.9995f) {
        wrapped = 0.0f;
    }
    return wrapped;
}

}  // namespace

glm::quat quat_from_euler_degrees(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    // The rightmost factor acts first: z, then x, then y.
    return qy * qx * qz;
}

glm::vec3 euler_degrees_from_quat(const glm::quat& rotation) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    // m[column][row]; R = Ry * Rx * Rz
    const float r12 = m[2][1];
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    float x = std::asin(glm::clamp(-r12, -1.0f, 1.0f));
    float y;
    float z;
    if (std::abs(r12) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // With x near 90 or -90 degrees, y and z turn about the same line and can't be told apart,
        // so y takes the whole turn. For x 90, y 50, z 20 the result is x 90, y 30, z 0.
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0.0f;
    }
    return {wrap_degrees(glm::degrees(x)), wrap_degrees(glm::degrees(y)),
            wrap_degrees(glm::degrees(z))};
}

glm::quat look_rotation(const glm::vec3& direction, const glm::vec3& up) {
    const float length = glm::length(direction);
    if (length < 1e-6f) {
        return glm::quat(1, 0, 0, 0);
    }
    const glm::vec3 forward = direction / length;
    glm::vec3 right = glm::cross(up, forward);
    // `up` is parallel to the direction, or zero, so the cross product gives no right axis. With
    // the default `up`, the fallback makes the rotation's up point along +z. The second fallback
    // covers a direction that itself lies along z.
    if (glm::length(right) < 1e-6f) {
        // looking straight up or down: pick any right axis
        right = glm::cross(glm::vec3(0, 0, 1), forward);
        if (glm::length(right) < 1e-6f) {
            right = glm::vec3(1, 0, 0);
        }
    }
    right = glm::normalize(right);
    const glm::vec3 true_up = glm::cross(forward, right);
    return glm::quat_cast(glm::mat3(right, true_up, forward));
}

float angle_degrees(const glm::vec3& from, const glm::vec3& to) {
    const float denominator = std::sqrt(glm::dot(from, from) * glm::dot(to, to));
    // A zero vector has no angle to measure, so the result is 0.
    if (denominator < 1e-12f) {
        return 0.0f;
    }
    const float cosine = glm::clamp(glm::dot(from, to) / denominator, -1.0f, 1.0f);
    return glm::degrees(std::acos(cosine));
}

float signed_angle_degrees(const glm::vec3& from, const glm::vec3& to, const glm::vec3& axis) {
    const float unsigned_angle = angle_degrees(from, to);
    // From +z to +x around +y gives 90, and the reverse gives -90. Parallel and opposite vectors
    // have a zero cross product and count as positive, so opposite ones give 180.
    const float sign = glm::dot(axis, glm::cross(from, to)) < 0.0f ? -1.0f : 1.0f;
    return unsigned_angle * sign;
}

}  // namespace triform
