/*
 * Carries an enemy from its first hit to its removal, and steers submarines after the player.
 * Collisions and trigger entries both end in take_hit, which lowers the health bar and enemyhealth
 * together. Each frame check_death looks at the bar alone; once it is empty, it sets isdead and
 * starts the dead routine, which plays out the death, counts the kill and destroys the object.
 * BattleBehavior also reads isdead to stop fighting.
 */
#include "game/enemies/enemy_script.h"

#include <glm/geometric.hpp>

#include "game/common/find_object.h"
#include "game/common/form.h"
#include "game/common/names.h"
#include "game/common/slots.h"
#include "game/enemies/ai/ai_behavior.h"
#include "game/enemies/ai/sensor_triggered_behavior_manager.h"
#include "game/enemies/battle_behavior.h"
#include "game/enemies/enemy_handler.h"
#include "game/enemies/steering_math.h"
#include "game/player/water_trigger.h"
#include "platform/anim/animation.h"
#include "platform/core/rotation_math.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/ui/image.h"

namespace triform {

namespace {

constexpr std::string_view kSubmarineName = "enemySubmarine";
constexpr std::string_view kSubmarineGunName = "Cube";

// Damage of one player bullet, by the template its copy was spawned from.
struct BulletDamage {
    std::string_view template_name;
    // Subtracted from the bar's fill, which is what decides death. From a fill of 1, a loss of
    // 0.13 takes eight hits (8 x 0.13 = 1.04) and a loss of 0.39 takes three.
    float bar_fill_lost;
    float health_lost;  // negative: the enemy's own decreaseHealth
};
constexpr BulletDamage kBulletDamage[] = {
    {resource_names::kAssaultRifleBullet, 0.13f, -1.0f},
    {resource_names::kHeavyGunBullet, 0.0975f, 7.5f},
    {resource_names::kRailGunBullet, 0.39f, 30.0f},
    {resource_names::kPlasmaGunBullet, 0.39f, 30.0f},
};

constexpr float kPursuitTurnRate = 2.0f;  // radians per second
constexpr float kPursuitStep = 0.09f;     // units per frame
constexpr float kFireRange = 45.0f;
constexpr float kPursuitRange = 200.0f;

constexpr double kRobotDeathSeconds = 3.0;
constexpr double kSubmarineExplosionSeconds = 1.6;
constexpr double kSubmarineSinkSeconds = 3.0;

bool is_player_form_name(std::string_view name) {
    return form_of_root_name(name).has_value();
}

}  // namespace

void EnemyScript::reflect(TypeBuilder<EnemyScript>& t) {
    t.field("playerr", &EnemyScript::playerr)
        .field("enemyrobo", &EnemyScript::enemyrobo)
        .field("cube", &EnemyScript::cube)
        .field("enemyhealthbar", &EnemyScript::enemyhealthbar)
        .field("explosionSubmarine", &EnemyScript::explosionSubmarine)
        .field("explosionlandEnemy", &EnemyScript::explosionlandEnemy)
        .field("subamrinePolyMesh", &EnemyScript::subamrinePolyMesh)
        .field("exlosionsoun", &EnemyScript::exlosionsoun)
        .field("hitsound", &EnemyScript::hitsound)
        .field("deathsound", &EnemyScript::deathsound)
        .field("isdead", &EnemyScript::isdead)
        .field("enemyhealth", &EnemyScript::enemyhealth)
        .field("decreaseHealth", &EnemyScript::decreaseHealth)
        .field("distance", &EnemyScript::distance);
}

// Damage without a projectile: the bar drops by a direct amount, while health drops by a multiple
// of decreaseHealth, so a factor of 2 with decreaseHealth at 5 takes 10. Death, if the bar is now
// empty, follows in the next check_death.
void EnemyScript::take_strike(float bar_drop, float health_factor) {
    if (Image* bar = health_bar()) {
        bar->set_fill_amount(bar->fill_amount() - bar_drop);
    }
    enemyhealth -= health_factor * decreaseHealth;
    play_hit_sound();
}

void EnemyScript::play_hit_sound() {
    if (AudioSource* sound = hitsound.get(); sound != nullptr && sound->is_active_and_enabled()) {
        sound->play();
    }
}

// Prefers an Image on the bar object itself and falls back to its children. Callers must handle
// null, and an enemy without a bar is never found dead by check_death.
Image* EnemyScript::health_bar() const {
    SceneObject* bar = enemyhealthbar.get();
    if (bar == nullptr) {
        return nullptr;
    }
    if (Image* image = bar->get_component<Image>()) {
        return image;
    }
    return bar->get_component_in_children<Image>(true);
}

void EnemyScript::on_frame() {
    // A dead submarine neither chases nor shoots during its death routine.
    if (!isdead && object().name() == kSubmarineName && WaterTrigger::activesunbtn) {
        pursue_player();
    }
    check_death();
}

void EnemyScript::pursue_player() {
    SceneObject& self = object();
    // Each active form is handled in turn, so if several are active, distance and the firing state
    // are those of the last one.
    for (const ObjectRef& form_ref : playerr) {
        SceneObject* form = form_ref.get();
        if (form == nullptr || !form->active_in_hierarchy()) {
            continue;
        }
        SceneObject* gun_object = FindObject::Find(&self, kSubmarineGunName);
        EnemyHandler* gun =
            gun_object != nullptr ? gun_object->get_component<EnemyHandler>() : nullptr;
        if (gun == nullptr) {
            continue;
        }
        SceneObject* muzzle = gun->gunpoint.get();
        // Without a muzzle, the gun object's own position serves as the origin of the aim.
        const glm::vec3 muzzle_position =
            muzzle != nullptr ? muzzle->position() : gun_object->position();
        const glm::vec3 aim = form->position() - muzzle_position;
        const glm::vec3 new_direction =
            rotate_towards(self.forward(), aim, kPursuitTurnRate * time().delta_time());
        // The hull follows only the horizontal part, which keeps it level, while the muzzle below
        // takes the full direction with its pitch. A direction straight up or down leaves almost
        // nothing horizontal, so the hull then keeps its heading.
        const glm::vec3 level_direction{new_direction.x, 0.0f, new_direction.z};
        if (glm::length(level_direction) > 1e-6f) {
            self.set_rotation(look_rotation(level_direction, {0.0f, 1.0f, 0.0f}));
        }
        if (muzzle != nullptr && glm::length(new_direction) > 1e-6f) {
            muzzle->set_rotation(look_rotation(new_direction, {0.0f, 1.0f, 0.0f}));
        }

        distance = glm::distance(self.position(), form->position());
        // At 100 units the submarine approaches and holds its fire, at 45 or less it stops and
        // fires, and at 200 or more it does neither. Only forms with a recognised name are
        // approached, though others are still aimed at and shot at.
        if (distance > kFireRange && distance < kPursuitRange &&
            is_player_form_name(form->name())) {
            // The approach heads for the form's position under its parent, and is a fixed step
            // per frame.
            self.set_position(move_towards(self.position(), form->local_position(), kPursuitStep));
        }
        if (distance > kFireRange) {
            gun->StopFiring();
        } else {
            gun->Fire();
        }
    }
}

void EnemyScript::check_death() {
    // enemyhealth plays no part here: the bar's fill is the only measure of death.
    Image* bar = health_bar();
    if (bar == nullptr || bar->fill_amount() > 0.0f || isdead) {
        return;
    }
    // Set before the routine starts, so later frames return above and the death runs only once.
    isdead = true;
    std::vector<EnemyHandler*> guns;
    object().get_components_in_children<EnemyHandler>(guns, true);
    // A repeating shot would otherwise go on through the seconds the death routine waits.
    for (EnemyHandler* gun : guns) {
        gun->StopFiring();
    }
    // This object goes at once, not at the end of the routine like the enemy itself.
    if (SceneObject* doomed = cube.get()) {
        scene().destroy(*doomed);
    }
    start_routine("dead", dead());
}

void EnemyScript::on_collision_begin(const CollisionInfo& collision) {
    take_hit(collision.other);
}

void EnemyScript::on_trigger_begin(const CollisionInfo& collision) {
    // A projectile whose body is a trigger volume (a laser's beam box) hits on entering; the
    // enemy's own sensor volumes belong on child objects, so they never reach here.
    const auto* projectile_body = dynamic_cast<const Collider*>(collision.other_collider);
    // The cast gives null for a missing collider or another type. Solid bodies are passed over
    // here because on_collision_begin reports their hits, and counting both would double the
    // damage.
    if (projectile_body != nullptr && projectile_body->trigger()) {
        take_hit(collision.other);
    }
}

void EnemyScript::take_hit(const ObjectRef& other) {
    SceneObject* projectile = other.get();
    // A projectile already spent on another target in this step hits nothing more.
    if (projectile == nullptr || !projectile->active_in_hierarchy()) {
        return;
    }
    Image* bar = health_bar();

    if (projectile->compare_tag(tags::kPlayerBullet)) {
        for (const BulletDamage& row : kBulletDamage) {
            // The template name may sit anywhere in the projectile's name, so a spawned copy with
            // extra text still matches. The loop does not stop at a match, so no template name in
            // the table may contain another, or one bullet would be charged for both rows.
            if (projectile->name().find(row.template_name) == std::string::npos) {
                continue;
            }
            if (bar != nullptr) {
                bar->set_fill_amount(bar->fill_amount() - row.bar_fill_lost);
            }
            if (auto* body = projectile->get_component<SphereCollider>()) {
                body->set_enabled(false);
            }
            // Being inactive is what marks the projectile as spent: another contact reported for
            // it is turned away at the top of this method.
            projectile->set_active(false);
            // A negative entry stands for the enemy's own decreaseHealth, so the first row costs a
            // different amount per enemy while a 7.5 entry costs the same for all.
            enemyhealth -= row.health_lost < 0.0f ? decreaseHealth : row.health_lost;
            play_hit_sound();
        }
    }

    // A missile or laser kills in one hit whatever health is left. Emptying the bar is the step
    // that matters, since check_death reads that and not enemyhealth.
    if (projectile->compare_tag(tags::kMissile) || projectile->compare_tag(tags::kLaser)) {
        enemyhealth = -1.0f;
        if (SceneObject* explosion = explosionlandEnemy.get()) {
            explosion->set_active(true);
        }
        if (bar != nullptr) {
            bar->set_fill_amount(0.0f);
        }
        projectile->set_active(false);
        play_hit_sound();
    }
}

// Takes one of three paths before a shared ending. A robot stops its behaviours and waits 3 s for
// the death clip. A submarine with an explosion object shows it for 1.6 s, hides the hull and
// waits 3 s more, 4.6 s in all. A submarine without one waits 3 s.
Routine EnemyScript::dead() {
    const bool submarine = object().name().find(kSubmarineName) != std::string::npos;
    if (!submarine) {
        if (auto* battle = object().get_component<BattleBehavior>()) {
            battle->set_enabled(false);
        }
        // A robot that also walks a patrol: its state manager would bring a state back, and
        // the patrol would walk the body on while it falls.
        if (auto* manager = object().get_component<SensorTriggeredBehaviorManager>()) {
            manager->cancel_invoke();  // its sensor checks would switch a state back on
            manager->set_enabled(false);
        }
        // The manager is silenced before this loop; in the other order, its next check could
        // enable a state that was just switched off.
        std::vector<AIBehavior*> states;
        object().get_components_in_children(states);
        for (AIBehavior* state : states) {
            state->set_enabled(false);
        }
        if (SceneObject* model = enemyrobo.get()) {
            if (auto* clips = model->get_component<Animation>()) {
                clips->play("death");
            }
        }
        if (AudioSource* sound = deathsound.get();
            sound != nullptr && sound->is_active_and_enabled()) {
            sound->play();
        }
        co_await wait_seconds(kRobotDeathSeconds);
    } else if (SceneObject* explosion = explosionSubmarine.get()) {
        explosion->set_active(true);
        co_await wait_seconds(kSubmarineExplosionSeconds);
        // The hull disappears only after the explosion has been showing for a while, so the blast
        // covers the change.
        if (SceneObject* hull = subamrinePolyMesh.get()) {
            hull->set_active(false);
        }
        if (AudioSource* sound = exlosionsoun.get()) {
            sound->set_enabled(true);
        }
        co_await wait_seconds(kSubmarineSinkSeconds);
    } else {
        if (AudioSource* sound = exlosionsoun.get()) {
            sound->set_enabled(true);
        }
        co_await wait_seconds(kSubmarineSinkSeconds);
    }

    // Both references are optional. The land explosion may have been switched on by a missile or
    // laser in take_hit, and this is where it is switched off again.
    if (AudioSource* sound = exlosionsoun.get()) {
        sound->set_enabled(false);
    }
    if (SceneObject* explosion = explosionlandEnemy.get()) {
        explosion->set_active(false);
    }
    // Counted after the waits, so the total rises when the enemy leaves the scene, not when its
    // bar empties.
    ++slots::enemies_destroyed;  // General.countLeftEnemies
    // The routine ends here, so no other run of it can be left behind.
    scene().destroy(object());
}

}  // namespace triform
