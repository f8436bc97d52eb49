/*
 * Runs an enemy's fight at two rates: every frame turns the body, while a repeating check picks
 * the target and chooses between idling, walking and shooting. TransitionEnter starts that check,
 * and only when a movement controller exists. CheckPosition writes Target and FacePlayer reads it,
 * so turning normally begins after the first check that finds a player. The gun and the animation
 * clips are found by descendant name and cached.
 */
#include "game/enemies/battle_behavior.h"

#include <glm/geometric.hpp>

#include "game/common/find_object.h"
#include "game/enemies/enemy_handler.h"
#include "game/enemies/enemy_script.h"
#include "game/enemies/steering_math.h"
#include "game/player/robot_handler.h"
#include "game/player/water_trigger.h"
#include "platform/anim/animation.h"
#include "platform/core/rotation_math.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/nav/nav_mesh_agent.h"

namespace triform {

namespace {

// The gun and model names must match objects below the enemy. Without the gun it neither turns nor
// fires here; without the model it plays no clips.
constexpr std::string_view kGunName = "Cubee";
constexpr std::string_view kModelName = "Robot 1";
constexpr std::string_view kSubmarineName = "enemySubmarine";
constexpr std::string_view kPlayerTag = "Player";

const std::string kIdleClip = "gun idle";
const std::string kShootClip = "shootinplace";
const std::string kWalkClip = "walk";

}  // namespace

void BattleBehavior::reflect(TypeBuilder<BattleBehavior>& t) {
    t.inherit<AIBehavior>()
        .field("desiredAttackDistance", &BattleBehavior::desiredAttackDistance)
        .field("Players", &BattleBehavior::Players)
        .field("Target", &BattleBehavior::Target)
        .op("ListPlayers", &BattleBehavior::ListPlayers)
        .op("FacePlayer", &BattleBehavior::FacePlayer)
        .op("CheckPosition", &BattleBehavior::CheckPosition);
}

void BattleBehavior::on_first_frame() {
    ListPlayers();
}

void BattleBehavior::on_frame() {
    FacePlayer();
}

void BattleBehavior::TransitionEnter() {
    SetupMovementController();
    ExecuteTransitionEnterBehaviors();
    if (movementController) {
        movementController->set_MovementState(MovementState::Walking);
        // This state turns the body to the player itself; the agent would write its own
        // heading back over that every frame, aiming the gun away from the player.
        movementController->set_CanTurn(false);
        invoke_repeating("CheckPosition", 0.0, kCheckInterval);
    }
}

void BattleBehavior::ListPlayers() {
    Players.clear();
    for (SceneObject* player : scene().find_all_with_tag(kPlayerTag)) {
        Players.emplace_back(player);
    }
}

void BattleBehavior::FacePlayer() {
    SceneObject* target = Target.get();
    EnemyHandler* handler = gun();
    if (target == nullptr || handler == nullptr || handler->gunpoint.get() == nullptr) {
        return;
    }
    // The aim runs from the muzzle rather than the body's centre, so it is the gun that lines up
    // with the target.
    const glm::vec3 aim = target->position() - handler->gunpoint->position();
    // The turn is limited by frame time: at 2 radians per second, a 0.02 s frame allows 0.04
    // radians.
    const glm::vec3 facing =
        rotate_towards(object().forward(), aim, kFacingRadiansPerSecond * time().delta_time());
    // A zero vector gives no heading to look along, so the rotation is left as it is.
    if (glm::dot(facing, facing) > 0.0f) {
        object().set_rotation(look_rotation(facing));
    }
}

void BattleBehavior::CheckPosition() {
    // An enemy that starts before the play area (during a level's intro) finds no player on
    // its first frame; it lists them once, as soon as one is there.
    if (Players.empty()) {
        ListPlayers();
    }
    // Only the first listed player is taken as the target. If that reference is empty, Target
    // keeps its earlier value.
    if (!Players.empty() && Players.front()) {
        Target = Players.front();
    }
    SceneObject* target = Target.get();
    if (target == nullptr) {
        return;
    }
    const float distance = glm::distance(object().position(), target->position());
    EnemyHandler* handler = gun();
    // A null model makes each animation step below a no-op, which is how a submarine skips the
    // robot clips.
    Animation* model = is_submarine() ? nullptr : clips();

    if (!is_engaged(distance)) {
        // A dead enemy must not be given the idle clip over its death clip. A submarine's shooting
        // is steered by EnemyScript, so it is left alone too.
        const auto* script = object().get_component<EnemyScript>();
        if ((script != nullptr && script->isdead) || is_submarine()) {
            return;
        }
        if (handler != nullptr) {
            handler->StopFiring();
        }
        if (model != nullptr && !model->is_playing(kIdleClip)) {
            model->play(kIdleClip);
        }
        return;
    }

    // Walking happens only between the two distances. With desiredAttackDistance at 15, an enemy
    // 25 away walks and one 15 away shoots. At the default of 40, which equals the engagement
    // radius, an engaged enemy is already close enough to shoot.
    if (distance > desiredAttackDistance) {
        if (movementController) {
            movementController->set_TargetPosition(target->position());
        }
        if (handler != nullptr) {
            handler->StopFiring();
        }
        // Restarting the walk cycle on every check would hold it in its first 0.15 s.
        if (model != nullptr && !model->is_playing(kWalkClip)) {
            model->play(kWalkClip);
        }
        return;
    }

    if (model != nullptr && !model->is_playing(kShootClip)) {
        model->play(kShootClip);
    }
    // Calling this on every check is fine, because Fire does nothing while the gun is already
    // repeating.
    if (handler != nullptr) {
        handler->Fire();
    }
}

// All conditions must hold: close enough, standing on the nav mesh, alive, the water flag down and
// no jumpimg set on the robot handler. A missing agent means not engaged, but a missing
// EnemyScript or RobotHandler does not prevent engagement.
bool BattleBehavior::is_engaged(float distance) const {
    if (distance >= kEngagementRadius) {
        return false;
    }
    const auto* agent = object().get_component<NavMeshAgent>();
    if (agent == nullptr || !agent->is_on_nav_mesh()) {
        return false;
    }
    const auto* script = object().get_component<EnemyScript>();
    if (script != nullptr && script->isdead) {
        return false;
    }
    if (WaterTrigger::activesunbtn) {
        return false;
    }
    const RobotHandler* robot = RobotHandler::robotHandler.get();
    return robot == nullptr || !robot->jumpimg;
}

namespace {

// The component of type T on the descendant named `name`, kept in `kept` between calls.
template <typename T>
T* kept_or_found(Ref<T>& kept, const SceneObject& root, std::string_view name) {
    // The name is compared again because a renamed object no longer counts as the one asked for. A
    // failed search leaves the cache empty, so the next call searches the hierarchy again.
    if (T* component = kept.get(); component != nullptr && component->object().name() == name) {
        return component;
    }
    SceneObject* found = FindObject::Find(&root, name);
    kept = found != nullptr ? found->get_component<T>() : nullptr;
    return kept.get();
}

}  // namespace

EnemyHandler* BattleBehavior::gun() const {
    return kept_or_found(gun_, object(), kGunName);
}

Animation* BattleBehavior::clips() const {
    return kept_or_found(clips_, object(), kModelName);
}

bool BattleBehavior::is_submarine() const {
    return object().name() == kSubmarineName;
}

}  // namespace triform
