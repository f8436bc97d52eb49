/*
 * Switches an enemy between walking its route and chasing the player. BeginPatrol and BeginPursuit
 * are the two switches: each starts its own repeating sensor check and cancels the other's, so the
 * running check decides when to change over. During a chase the frame update keeps moving the
 * controller's target to the player.
 */
#include "game/enemies/ai/enemy_patrol_behavior.h"

#include "game/enemies/ai/player.h"
#include "platform/core/scene_object.h"

namespace triform {

void EnemyPatrolBehavior::reflect(TypeBuilder<EnemyPatrolBehavior>& t) {
    t.inherit<PatrolBehavior>()
        .field("sensors", &EnemyPatrolBehavior::sensors)
        .field("inPursuit", &EnemyPatrolBehavior::inPursuit)
        .op("BeginPatrol", &EnemyPatrolBehavior::BeginPatrol)
        .op("BeginPursuit", &EnemyPatrolBehavior::BeginPursuit)
        .op("CheckSensors", &EnemyPatrolBehavior::CheckSensors)
        .op("CheckPursuitTimeout", &EnemyPatrolBehavior::CheckPursuitTimeout);
}

void EnemyPatrolBehavior::on_first_frame() {
    std::vector<Sensor*> found;
    object().get_components_in_children(found);
    // Replaces whatever the reflected field held before. Until then an empty list simply counts as
    // quiet.
    sensors.assign(found.begin(), found.end());
}

void EnemyPatrolBehavior::on_frame() {
    if (inPursuit) {
        follow_player();
    }
}

void EnemyPatrolBehavior::on_trigger_begin(const CollisionInfo& collision) {
    // Nodes passed while chasing do not advance the route.
    if (!inPursuit) {
        handle_node_contact(collision);
    }
}

void EnemyPatrolBehavior::TransitionEnter() {
    // The patrol's own delayed node search is left out: BeginPatrol does it.
    SetupMovementController();
    ExecuteTransitionEnterBehaviors();
    if (inPursuit) {
        // Cleared for the delay so that on_frame does not chase early; BeginPursuit sets it again.
        inPursuit = false;
        invoke("BeginPursuit", kStartDelaySeconds);
    } else {
        invoke("BeginPatrol", kStartDelaySeconds);
    }
}

void EnemyPatrolBehavior::TransitionExit() {
    // The base cancels both repeating checks but leaves inPursuit alone, which is how the next
    // entry knows to resume the chase.
    AIBehavior::TransitionExit();
    if (movementController) {
        // Ends the approach to the last node or player position by making the actor's own position
        // the target.
        movementController->set_TargetPosition(object().position());
    }
}

void EnemyPatrolBehavior::BeginPatrol() {
    inPursuit = false;
    if (movementController) {
        movementController->set_MovementState(MovementState::Walking);
    }
    SetTargetToClosestNode();
    // Entering at 0 s starts the patrol at 1 s, so the first check falls at 4 s.
    invoke_repeating("CheckSensors", kFirstSensorCheckSeconds, kSensorCheckSeconds);
    cancel_invoke("CheckPursuitTimeout");
}

void EnemyPatrolBehavior::BeginPursuit() {
    inPursuit = true;
    follow_player();
    if (movementController) {
        movementController->set_MovementState(MovementState::Running);
    }
    // A pursuit begun at 4 s is first checked at 12 s, then at 14 s and so on while a sensor stays
    // triggered.
    invoke_repeating("CheckPursuitTimeout", kMinPursuitSeconds, kPursuitCheckSeconds);
    cancel_invoke("CheckSensors");
}

void EnemyPatrolBehavior::CheckSensors() {
    if (any_sensor_triggered()) {
        BeginPursuit();
    } else {
        inPursuit = false;
    }
}

void EnemyPatrolBehavior::CheckPursuitTimeout() {
    if (!any_sensor_triggered()) {
        BeginPatrol();
    }
}

bool EnemyPatrolBehavior::any_sensor_triggered() const {
    for (const Ref<Sensor>& sensor : sensors) {
        if (sensor && sensor->IsTriggered()) {
            return true;
        }
    }
    return false;
}

void EnemyPatrolBehavior::follow_player() {
    const Player* player = Player::Instance.get();
    // With no player or controller the previous target stays in place.
    if (player == nullptr || !movementController) {
        return;
    }
    movementController->set_TargetPosition(player->object().position());
}

}  // namespace triform
