#pragma once
// The explosion push the props and blasts give every body with colliders near a point, in the
// physics' default force mode (spread over the next step), as they push every frame.
#include <glm/vec3.hpp>

namespace triform {

class Scene;

namespace explosion_push {

struct Impulse {
    float strength;
    glm::vec3 centre;
    float radius;
    float upwards;
};

// Every rigid body on the object of a collider within `reach` of `around` gets the push once,
// however many of its colliders are in reach. Returns how many bodies were pushed.
int push_around(Scene& scene, const glm::vec3& around, float reach, const Impulse& impulse);

}  // namespace explosion_push
}  // namespace triform
