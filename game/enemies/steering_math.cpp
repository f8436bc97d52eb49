/*
 * Bounded steps for turning a direction and for moving a point; both return a new vector and keep
 * no state. The turn works on unit vectors and multiplies the length of the current one back in at
 * the end, so its direction changes but its length does not.
 */
#include "game/enemies/steering_math.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

namespace triform {

glm::vec3 rotate_towards(const glm::vec3& current, const glm::vec3& target, float max_radians) {
    const float current_length = glm::length(current);
    const float target_length = glm::length(target);
    if (current_length < 1e-6f || target_length < 1e-6f) {
        return current;
    }
    const glm::vec3 from = current / current_length;
    const glm::vec3 to = target / target_length;
    // Rounding can push the dot product of two unit vectors just past 1, where acos would return
    // NaN.
    const float angle = std::acos(std::clamp(glm::dot(from, to), -1.0f, 1.0f));
    if (angle <= max_radians || angle < 1e-6f) {
        return to * current_length;
    }
    glm::vec3 axis = glm::cross(from, to);
    if (glm::length(axis) < 1e-6f) {
        // Opposite directions: any perpendicular axis will do; prefer turning about world up.
        axis = glm::cross(from, glm::vec3(0.0f, 1.0f, 0.0f));
        if (glm::length(axis) < 1e-6f) {
            // The direction is itself vertical here, so its cross product with world up vanished
            // too; world x is then perpendicular to it.
            axis = glm::cross(from, glm::vec3(1.0f, 0.0f, 0.0f));
        }
    }
    axis = glm::normalize(axis);
    // Rodrigues' rotation of `from` about `axis`.
    const float turn = std::max(max_radians, 0.0f);
    const glm::vec3 turned = from * std::cos(turn) + glm::cross(axis, from) * std::sin(turn) +
                             axis * glm::dot(axis, from) * (1.0f - std::cos(turn));
    return glm::normalize(turned) * current_length;
}

glm::vec3 move_towards(const glm::vec3& current, const glm::vec3& target, float max_step) {
    const glm::vec3 offset = target - current;
    const float length = glm::length(offset);
    // The second test keeps a zero offset from being divided by its own length below.
    if (length <= max_step || length < 1e-9f) {
        return target;
    }
    return current + offset / length * max_step;
}

}  // namespace triform
