#pragma once
// Vector steps for steering: turning a direction towards another at a bounded rate and
// moving a point towards another by a bounded step.
#include <glm/vec3.hpp>

namespace triform {

// Turns `current` towards `target` by at most `max_radians`, keeping the length of `current`.
// Opposite directions turn about an axis perpendicular to `current`. A zero vector is
// returned unchanged (and a zero target leaves `current` as it is).
glm::vec3 rotate_towards(const glm::vec3& current, const glm::vec3& target, float max_radians);

// Moves `current` towards `target` by at most `max_step`, never past it.
glm::vec3 move_towards(const glm::vec3& current, const glm::vec3& target, float max_step);

}  // namespace triform
