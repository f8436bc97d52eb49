// The player's projectiles and the enemy-bullet absorber in real physics and simulated time:
// bullets fly straight and stop at what they hit, flashes end themselves, missiles stop and
// explode, lasers reach what they aim at.
#include <gtest/gtest.h>

#include "game/enemies/combat_fixture.h"
#include "game/player/bullet_control.h"
#include "game/player/laser_script.h"
#include "game/player/missel_script.h"
#include "game/player/missle_script_water.h"
#include "platform/core/rotation_math.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/trail_renderer.h"

namespace triform {
namespace {

// Spawns projectiles into a scene with static boxes and steps simulated time, so hits come from
// the physics and not from direct calls to the scripts.
class ProjectileTest : public CombatFixture {
  protected:
    // A static box of `size` centred at `position`, tagged `tag`.
    SceneObject& wall(glm::vec3 position, glm::vec3 size, const std::string& tag = "Untagged") {
        SceneObject& w = create("wall");
        w.set_tag(tag);
        w.set_position(position);
        w.add_component<BoxCollider>().size = size;
        return w;
    }
    // The identity rotation faces +z, which is why targets are placed along that axis. EXPECT is
    // used because an ASSERT cannot return from a function that has a result.
    ObjectRef spawn_facing_z(const std::string& name, glm::vec3 at) {
        ObjectRef copy = scene().spawn(name, at, glm::quat(1, 0, 0, 0));
        EXPECT_TRUE(copy) << name;
        return copy;
    }
};

// Counts collisions that begin on its object.
class ContactCounter : public Behaviour {
  public:
    int begins = 0;
    void on_collision_begin(const CollisionInfo&) override { ++begins; }
};

TEST_F(ProjectileTest, ARifleBulletFliesStraightAcrossTheScreenInWellUnderASecond) {
    start();
    step();
    const glm::vec3 from{0, 1, 0};
    // A yaw of 90 degrees turns the forward axis from +z to +x, so the flight shows up in
    // travelled.x and the other two axes should stay at zero.
    const glm::quat aim = quat_from_euler_degrees({0, 90, 0});  // along +x
    ObjectRef bullet = scene().spawn("Assault Rifle Bullet", from, aim);
    ASSERT_TRUE(bullet);
    EXPECT_EQ(bullet->tag(), "playerbullet");
    EXPECT_NE(bullet->name().find("Assault Rifle Bullet"), std::string::npos);
    scene().destroy(bullet, 1.0);  // as the rifle does
    step_seconds(0.5);
    const glm::vec3 travelled = bullet->position() - from;
    // Half a second of flight turns the speed limits into distances: 60 units per second gives 30
    // units and 120 gives 60.
    EXPECT_GT(travelled.x, 30.0f) << "at least 60 units per second";
    EXPECT_LT(travelled.x, 60.0f) << "at most 120 units per second";
    EXPECT_NEAR(travelled.y, 0.0f, 1e-4f);
    EXPECT_NEAR(travelled.z, 0.0f, 1e-4f);
    // 0.5 + 0.55 = 1.05 s, just past the lifetime of 1 s given to destroy above.
    step_seconds(0.55);
    EXPECT_FALSE(bullet) << "gone after its lifetime";
}

TEST_F(ProjectileTest, ABulletStopsAtAThinWallInsteadOfPassingThroughAndIsSpent) {
    // 0.1 thick: a bullet covers 1.8 units per physics step, far more than the wall's depth.
    SceneObject& target = wall({0, 1, 10}, {4, 4, 0.1f});
    auto& counter = target.add_component<ContactCounter>();
    start();
    step();
    ObjectRef bullet = spawn_facing_z("Assault Rifle Bullet", {0, 1, 0});
    // Long enough for the bullet to have gone well past z = 10 if the wall did not stop it.
    step_seconds(0.3);
    EXPECT_EQ(counter.begins, 1) << "the wall is told of the hit";
    ASSERT_TRUE(bullet);
    // The bullet is switched off but not destroyed, so the reference still holds and its position
    // can be read.
    EXPECT_FALSE(bullet->active_in_hierarchy()) << "a bullet stuck in a wall goes";
    EXPECT_LT(bullet->position().z, 10.0f);
}

TEST_F(ProjectileTest, ABulletLeavesItsShooterAndFliesThroughTriggerVolumes) {
    // The box reaches from z = -1 to 1 and the bullet starts at 0.5, inside it. The shooter must
    // neither stop nor spend the bullet.
    SceneObject& shooter = wall({0, 1, 0}, {2, 2, 2});  // the muzzle sits inside the body
    (void)shooter;
    // As a trigger this box covers z = 15 to 25. Passing z = 30 means that the bullet has crossed
    // it completely.
    SceneObject& water = wall({0, 1, 20}, {10, 10, 10});
    water.get_component<BoxCollider>()->set_trigger(true);
    start();
    step();
    ObjectRef bullet = spawn_facing_z("Assault Rifle Bullet", {0, 1, 0.5f});
    step_seconds(0.5);
    ASSERT_TRUE(bullet);
    EXPECT_TRUE(bullet->active_in_hierarchy());
    EXPECT_GT(bullet->position().z, 30.0f);
}

// Nothing here destroys the flash, so it has to remove itself between 0.05 and 0.15 s after
// spawning.
TEST_F(ProjectileTest, AMuzzleFlashEndsItself) {
    start();
    step();
    ObjectRef flash = spawn_facing_z("MuzzleFlash", {0, 1, 0});
    step_seconds(0.05);
    EXPECT_TRUE(flash);
    step_seconds(0.1);
    EXPECT_FALSE(flash);
}

TEST_F(ProjectileTest, AnOpenAirMissileOnAnEnemyStopsThereWithoutItsOwnExplosion) {
    wall({0, 1, 5}, {2, 2, 2}, "enemy");  // an enemy without its script: nothing removes it
    start();
    step();
    ObjectRef missile = spawn_facing_z("Missile", {0, 1, 0});
    step_seconds(0.5);
    ASSERT_TRUE(missile);
    auto* script = missile->get_component<MisselScript>();
    EXPECT_TRUE(script->stop);
    EXPECT_FALSE(script->missleparticle->active_self());
    EXPECT_FALSE(script->explosion->active_self());
    const glm::vec3 stopped_at = missile->position();
    // The enemy's near face is at z = 4, so the missile must come to rest around that face and not
    // inside the body.
    EXPECT_LT(stopped_at.z, 4.5f);
    // Waits longer than the 3.3 s after which a missile that hit a wall is gone, to show that no
    // such countdown runs after hitting an enemy.
    step_seconds(3.5);
    EXPECT_EQ(missile->position(), stopped_at);
    EXPECT_TRUE(missile->active_self()) << "only the struck enemy takes it out";
    EXPECT_TRUE(missile->get_component<MeshRenderer>()->enabled());
}

TEST_F(ProjectileTest, AnOpenAirMissileOnAWallExplodesHidesItsMeshAndGoesAfterThreePointThree) {
    wall({0, 1, 5}, {4, 4, 1});
    start();
    step();
    ObjectRef missile = spawn_facing_z("Missile", {0, 1, 0});
    auto* script = missile->get_component<MisselScript>();
    // Steps until the hit, with 60 steps as the limit, so that the times below count from the
    // impact and not from the launch.
    for (int i = 0; i < 60 && !script->stop; ++i) {
        step();
    }
    ASSERT_TRUE(script->stop);
    EXPECT_TRUE(script->explosion->active_self());
    EXPECT_FALSE(script->missleparticle->active_self());
    EXPECT_FALSE(missile->get_component<MeshRenderer>()->enabled()) << "hidden at once";
    // 3.2 s after the hit the object is still active and after 3.4 s it is not, which brackets the
    // 3.3 s delay.
    step_seconds(3.2);
    EXPECT_TRUE(missile->active_self());
    step_seconds(0.2);
    EXPECT_FALSE(missile->active_self());
    EXPECT_FALSE(script->explosion->active_self());
}

TEST_F(ProjectileTest, AnUnderwaterMissileThatHitsNothingIsGoneAfterThreeSeconds) {
    start();
    step();
    ObjectRef missile = spawn_facing_z("Water Missile", {0, 1, 0});
    // After 1 s the missile should be near z = 30, so its speed is about 30 units per second. The
    // next checks fall at 2.9 and 3.1 s, either side of its three seconds.
    step_seconds(1.0);
    EXPECT_NEAR(missile->position().z, 30.0f, 1.0f) << "flies at its speed";
    step_seconds(1.9);
    EXPECT_TRUE(missile->active_self());
    step_seconds(0.2);
    EXPECT_FALSE(missile->active_self());
}

TEST_F(ProjectileTest, AnUnderwaterMissileThatHitsStopsExplodesAndCannotCollideAgain) {
    wall({0, 1, 5}, {4, 4, 1}, "enemy");
    start();
    step();
    ObjectRef missile = spawn_facing_z("Water Missile", {0, 1, 0});
    step_seconds(0.5);
    auto* script = missile->get_component<MissleScriptWater>();
    EXPECT_TRUE(script->stop);
    EXPECT_TRUE(script->explosion->active_self()) << "on enemies too";
    EXPECT_FALSE(script->missleparticle->active_self());
    EXPECT_FALSE(missile->get_component<MeshRenderer>()->enabled());
    // The collider is switched off along with the mesh, so the stopped missile cannot report
    // another hit while its explosion plays.
    EXPECT_FALSE(missile->get_component<BoxCollider>()->enabled());
    // 0.5 + 2.6 = 3.1 s after launch, the same moment at which a missile that hit nothing is gone.
    step_seconds(2.6);
    EXPECT_FALSE(missile->active_self());
}

TEST_F(ProjectileTest, ALaserBeamEndsOnWhatItHitsOrFarAlongItsAimInOpenSky) {
    // The box is 2 deep around z = 12, so its near face, where the beam should end, is at z = 11.
    wall({0, 1, 12}, {4, 4, 2});
    start();
    step();
    ObjectRef at_wall = spawn_facing_z("Laser", {0, 1, 0});
    const glm::quat up_right = quat_from_euler_degrees({-30, 45, 0});
    ObjectRef at_sky = scene().spawn("Laser", {10, 5, 0}, up_right);
    // The beam's end points are read after a frame, which lets each laser place its line from its
    // current position and aim.
    step();
    auto* wall_line = at_wall->get_component<LineRenderer>();
    ASSERT_EQ(wall_line->points.size(), 2u);
    EXPECT_NEAR(glm::distance(wall_line->points[0], glm::vec3(0, 1, 0)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(wall_line->points[1], glm::vec3(0, 1, 11)), 0.0f, 1e-2f)
        << "the near face of the wall, not its own beam body";

    auto* sky_line = at_sky->get_component<LineRenderer>();
    EXPECT_NEAR(glm::distance(sky_line->points[0], glm::vec3(10, 5, 0)), 0.0f, 1e-4f);
    // In open sky the expected end is the aim direction times 5000, without the start position
    // added. That is why the beam moved to (0, 1, 20) further down ends at (0, 0, 5000).
    const glm::vec3 far_end = at_sky->forward() * 5000.0f;
    EXPECT_NEAR(glm::distance(sky_line->points[1], far_end), 0.0f, 1e-2f);

    // The beam follows its object: moved past the wall it reaches into open sky.
    at_wall->set_position({0, 1, 20});
    step();
    EXPECT_NEAR(glm::distance(wall_line->points[0], glm::vec3(0, 1, 20)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::distance(wall_line->points[1], glm::vec3(0, 0, 5000)), 0.0f, 1e-2f);
}

TEST_F(ProjectileTest, AnAbsorberSwallowsAnEnemyBulletInTheStepItEntersAndLetsPlayerBulletsBy) {
    // The volume reaches from z = 8 to 12 and is 6 wide, so the player's bullet at x = 1 crosses
    // it as well and must come out on the far side.
    SceneObject& absorber = wall({0, 1, 10}, {6, 6, 4});
    absorber.get_component<BoxCollider>()->set_trigger(true);
    absorber.add_component<BulletControl>();
    start();
    step();
    ObjectRef enemy_bullet = spawn_facing_z("Enemy Bullet", {0, 1, 0});
    ObjectRef player_bullet = spawn_facing_z("Assault Rifle Bullet", {1, 1, 0});
    float last_z = 0.0f;
    // The reference turns false once the bullet is destroyed, which ends the loop. last_z then
    // holds the position from just before the final step.
    for (int i = 0; i < 60 && enemy_bullet; ++i) {
        last_z = enemy_bullet->position().z;
        step();
    }
    EXPECT_FALSE(enemy_bullet);
    EXPECT_LT(last_z, 10.0f)
        << "gone in the step it reached the volume, before reaching its middle";
    ASSERT_TRUE(player_bullet);
    step_seconds(0.3);
    EXPECT_TRUE(player_bullet->active_in_hierarchy());
    EXPECT_GT(player_bullet->position().z, 20.0f);
}

}  // namespace
}  // namespace triform
