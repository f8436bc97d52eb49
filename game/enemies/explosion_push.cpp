/*
 * Finds the bodies to push through their colliders, which are what the overlap query returns, and
 * remembers each body already handled. The query sphere and the impulse are separate inputs, so
 * the push may originate somewhere other than the point searched around.
 */
#include "game/enemies/explosion_push.h"

#include <algorithm>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_queries.h"
#include "platform/physics/rigid_body.h"

namespace triform::explosion_push {

int push_around(Scene& scene, const glm::vec3& around, float reach, const Impulse& impulse) {
    std::vector<RigidBody*> pushed;
    for (Collider* collider : physics::overlap_sphere(scene, around, reach)) {
        RigidBody* body = collider->object().get_component<RigidBody>();
        // Three colliders on one object yield the same body three times; without this search it
        // would be pushed three times as hard.
        if (body == nullptr || std::find(pushed.begin(), pushed.end(), body) != pushed.end()) {
            continue;
        }
        pushed.push_back(body);
        body->add_explosion_force(impulse.strength, impulse.centre, impulse.radius,
                                  impulse.upwards);
    }
    return static_cast<int>(pushed.size());
}

}  // namespace triform::explosion_push
