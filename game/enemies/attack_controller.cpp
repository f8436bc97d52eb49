/*
 * Follows one target through trigger enter and exit callbacks and keeps the result in
 * playerInRange. Each frame reads that flag: outside, the animator's attack flag is lowered;
 * inside, the animator is left alone and the distance to the player is measured instead.
 */
#include "game/enemies/attack_controller.h"

#include <glm/geometric.hpp>

#include "game/enemies/ai/player.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_queries.h"

namespace triform {

namespace {

constexpr std::string_view kPlayerName = "Player";
const std::string kAttackFlag = "attack";

}  // namespace

void AttackController::reflect(TypeBuilder<AttackController>& t) {
    t.field("target", &AttackController::target)
        .field("animator", &AttackController::animator)
        .field("playerInRange", &AttackController::playerInRange)
        .field("minAttackDistance", &AttackController::minAttackDistance)
        .field("allowedTargets", &AttackController::allowedTargets)
        .field("attackTime", &AttackController::attackTime)
        .field("coolDown", &AttackController::coolDown)
        .field("AttackSound", &AttackController::AttackSound)
        .op("Attack", &AttackController::Attack);
}

// A target or animator assigned beforehand is kept, but attackTime and coolDown are reset
// regardless, so values set before the first frame do not last.
void AttackController::on_first_frame() {
    if (!target) {
        target = scene().find(kPlayerName);
    }
    if (!animator) {
        animator = object().get_component<Animator>();
    }
    attackTime = 0.0f;
    coolDown = 2.0f;
}

void AttackController::on_frame() {
    if (!playerInRange) {
        if (animator) {
            animator->set_bool(kAttackFlag, false);
        }
        return;
    }
    sense_player_in_reach();
}

void AttackController::on_trigger_begin(const CollisionInfo& collision) {
    // The match is by object identity, not by tag or name. Checking target first keeps an empty
    // target from matching an empty collision partner.
    if (target && collision.other.get() == target.get()) {
        playerInRange = true;
        log::info("Player in range");
    }
}

void AttackController::on_trigger_end(const CollisionInfo& collision) {
    if (target && collision.other.get() == target.get()) {
        playerInRange = false;
    }
}

void AttackController::Attack() {}

void AttackController::sense_player_in_reach() {
    // This reads the shared Player instance rather than target, so it needs its own null check,
    // and the two may be different objects.
    const Player* player = Player::Instance.get();
    if (player == nullptr) {
        return;
    }
    const float distance = glm::distance(object().position(), player->object().position());
    if (distance <= minAttackDistance) {
        (void)physics::raycast(scene(), object().position(), object().forward(),
                               2.0f * minAttackDistance, allowedTargets);
    }
}

}  // namespace triform
