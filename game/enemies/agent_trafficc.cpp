/*
 * Drives a vehicle along the nodes of its route, one straight leg at a time, and reacts to
 * collisions. The frame update steers towards the node at CurrNodeID and moves the index on once
 * that node is close enough. The stop flag links the two halves: collisions set it, the frame
 * update does nothing while it is set, and a timed routine clears it.
 */
#include "game/enemies/agent_trafficc.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/common/names.h"
#include "platform/audio/audio_runtime.h"
#include "platform/core/log.h"
#include "platform/core/rotation_math.h"
#include "platform/core/scene_object.h"

namespace triform {

void AgentTrafficc::reflect(TypeBuilder<AgentTrafficc>& t) {
    t.field("path", &AgentTrafficc::path)
        .field("ReachDistance", &AgentTrafficc::ReachDistance)
        .field("speed", &AgentTrafficc::speed)
        .field("rot", &AgentTrafficc::rot)
        .field("CurrNodeID", &AgentTrafficc::CurrNodeID)
        .field("explosion", &AgentTrafficc::explosion)
        .field("stop", &AgentTrafficc::stop)
        .op("ChangeDestNode", &AgentTrafficc::ChangeDestNode)
        .op("EnableMovement", &AgentTrafficc::EnableMovement)
        .op("dEStroy", &AgentTrafficc::dEStroy)
        .check(&AgentTrafficc::check);
}

// Covers only an unset path; a path that is set but has no nodes is caught in on_frame.
void AgentTrafficc::check(std::vector<std::string>& problems) const {
    if (!path) {
        problems.push_back("path: no PathTrafficc set");
    }
}

namespace {

bool bumps(const SceneObject& other) {
    return other.compare_tag(tags::kPlayer) || other.compare_tag(tags::kEnemy);
}

}  // namespace

void AgentTrafficc::on_first_frame() {
    Audio::set_paused(false);
}

void AgentTrafficc::on_frame() {
    if (stop) {
        return;
    }
    PathTrafficc* route = path.get();
    if (route == nullptr || route->node_count() == 0) {
        if (!reported_) {
            log::error("AgentTrafficc on '{}': field 'path' has no waypoints; the vehicle stays",
                       object().path());
            reported_ = true;
        }
        return;
    }
    if (CurrNodeID < 0 || CurrNodeID >= route->node_count()) {
        CurrNodeID = 0;  // a script or a scene may leave it anywhere
    }
    SceneObject& self = object();
    const glm::vec3 d = route->GetNodepos(CurrNodeID) - self.position();
    // Kept squared to match ReachDistance, so the root is taken only when a heading is needed.
    // With a ReachDistance of zero or more, the branch below also guarantees a nonzero divisor.
    // For d = (3, 0, 4), squared is 25 and heading is (0.6, 0, 0.8).
    const float squared = glm::dot(d, d);
    if (squared > ReachDistance) {
        const glm::vec3 heading = d / std::sqrt(squared);
        const float dt = time().delta_time();
        self.translate(heading * speed * dt, Space::World);
        // The share of the remaining turn taken this frame. With rot = 10, a frame of 0.02 s turns
        // a fifth of the way; from 0.1 s upwards the clamp holds it at 1, so a long frame cannot
        // overshoot the heading.
        const float fraction = glm::clamp(rot * dt, 0.0f, 1.0f);
        self.set_rotation(glm::slerp(self.rotation(), look_rotation(heading), fraction));
    } else {
        ++CurrNodeID;
    }
    // Closes the loop in the same frame: with four nodes, leaving node 3 gives 4, which becomes 0.
    if (CurrNodeID >= route->node_count()) {
        CurrNodeID = 0;
    }
}

void AgentTrafficc::on_collision_begin(const CollisionInfo& collision) {
    const SceneObject* other = collision.other.get();
    if (other == nullptr) {
        return;
    }
    // The flag is set before the routine starts, so the vehicle halts at once and the routine only
    // has to end the pause.
    if (bumps(*other)) {
        stop = true;
        EnableMovement();
    }
    if (other->compare_tag(tags::kMissile)) {
        if (SceneObject* blast = explosion.get()) {
            blast->set_active(true);
        }
        // The vehicle stands still while the blast shows; destroy_routine later hides both.
        stop = true;
        dEStroy();
    }
}

void AgentTrafficc::on_collision_end(const CollisionInfo& collision) {
    const SceneObject* other = collision.other.get();
    if (other != nullptr && bumps(*other)) {
        EnableMovement();
    }
}

void AgentTrafficc::EnableMovement() {
    // Nothing is started while the object is inactive, and stop then keeps its value.
    if (object().active_in_hierarchy()) {
        start_routine("EnableMovement", enable_movement());
    }
}

void AgentTrafficc::dEStroy() {
    if (object().active_in_hierarchy()) {
        start_routine("dEStroy", destroy_routine());
    }
}

Routine AgentTrafficc::enable_movement() {
    co_await wait_seconds(kBumpPauseSeconds);
    stop = false;
}

Routine AgentTrafficc::destroy_routine() {
    co_await wait_seconds(kExplosionSeconds);
    // The reference is looked up again after the wait, since the object may have gone meanwhile.
    // The vehicle is deactivated, not deleted.
    if (SceneObject* blast = explosion.get()) {
        blast->set_active(false);
    }
    object().set_active(false);
}

}  // namespace triform
