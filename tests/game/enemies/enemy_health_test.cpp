// An enemy's life: the damage each player projectile does, the death the empty bar starts and
// the kill it counts, in real physics and simulated time.
#include <gtest/gtest.h>

#include "game/enemies/combat_fixture.h"

namespace triform {
namespace {

using EnemyHealthTest = CombatFixture;

// The bar, not the health, decides the death: eight hits take 8 x 0.13 = 1.04 from a full bar but
// only 80 of the 100 health, so the enemy dies with 20 health left.
TEST_F(EnemyHealthTest, EightRifleBulletsKillAndTheKillCountsOnceThreeSecondsLater) {
    TestEnemy enemy = make_enemy();
    start();
    step();

    // A running total, so that each hit is checked by itself; after the seventh it stands at 1 - 7
    // x 0.13 = 0.09, still above empty.
    float expected_fill = 1.0f;
    for (int hit = 1; hit <= 7; ++hit) {
        ObjectRef bullet = shoot("Assault Rifle Bullet");
        ASSERT_TRUE(bullet);
        EXPECT_FALSE(bullet->active_in_hierarchy())
            << "the enemy takes the bullet out, hit " << hit;
        EXPECT_FALSE(bullet->get_component<SphereCollider>()->enabled());
        expected_fill -= 0.13f;
        EXPECT_NEAR(enemy.bar->fill_amount(), expected_fill, 1e-4f) << "hit " << hit;
        EXPECT_NEAR(enemy.script->enemyhealth, 100.0f - 10.0f * hit, 1e-3f);
    }
    EXPECT_FALSE(enemy.script->isdead);

    // 0.09 - 0.13 would give -0.04, which the bar has to hold at 0. The step that follows gives
    // the enemy a frame in which to act on the empty bar.
    shoot("Assault Rifle Bullet");
    EXPECT_EQ(enemy.bar->fill_amount(), 0.0f) << "the bar stops at empty";
    step();
    EXPECT_TRUE(enemy.script->isdead);
    // Read from the simulated clock, so that whatever time the late shot below takes counts as
    // part of the wait.
    const double died_at = engine().time().time;
    EXPECT_FALSE(enemy.cube) << "the cube goes when the enemy dies";
    EXPECT_FALSE(enemy.battle->enabled());
    EXPECT_TRUE(is_clip_playing(enemy.clips, "death"));

    // Still struck while dying: the bullet is spent, nothing else changes.
    ObjectRef late = shoot("Assault Rifle Bullet");
    EXPECT_FALSE(late->active_in_hierarchy());
    EXPECT_TRUE(enemy.script->isdead);

    // Ends on the first frame at or past 2.9 s, when the kill must not be counted yet; the further
    // 0.15 s carries the clock over the 3 s mark, so the two checks bracket the delay.
    while (engine().time().time - died_at < 2.9) {
        step();
    }
    EXPECT_EQ(General::countLeftEnemies, 0);
    EXPECT_TRUE(enemy.root);
    step_seconds(0.15);
    EXPECT_EQ(General::countLeftEnemies, 1);
    EXPECT_FALSE(enemy.root);
    // Long enough for a second three-second death to run out, so a late hit that started the death
    // again would show as a count of 2.
    step_seconds(5.0);
    EXPECT_EQ(General::countLeftEnemies, 1);
}

// hits_to_kill is the smallest count whose fill_per_hit adds up to a whole bar: for 0.0975, ten
// hits take 0.975 and leave a sliver, the eleventh empties it. Changing one field of a row
// therefore means working out the others again.
struct BulletCase {
    const char* name;
    int hits_to_kill;
    float fill_per_hit;
    float health_per_hit;
};

class EnemyBulletDamageTest : public CombatFixture,
                              public testing::WithParamInterface<BulletCase> {};

TEST_P(EnemyBulletDamageTest, AFullBarEmptiesAfterTheGunsNumberOfHits) {
    const BulletCase& c = GetParam();
    TestEnemy enemy = make_enemy();
    start();
    step();
    for (int hit = 1; hit <= c.hits_to_kill; ++hit) {
        // The body is placed by hand under the name a spawned copy would carry, so the damage
        // depends on name and tag alone and not on the bullet's flight.
        ObjectRef bullet = probe(std::string(c.name) + "(Clone)", "playerbullet", {0, 1, 0});
        strike();
        EXPECT_FALSE(bullet->active_in_hierarchy()) << "hit " << hit;
        // The last hit overshoots, for example 1 - 3 x 0.39 = -0.17, and the bar is expected to
        // stop at 0. Health has no such floor in the next check, since it is still positive here:
        // 100 - 3 x 30 = 10.
        const float expected = std::max(0.0f, 1.0f - c.fill_per_hit * hit);
        EXPECT_NEAR(enemy.bar->fill_amount(), expected, 1e-4f) << "hit " << hit;
        EXPECT_NEAR(enemy.script->enemyhealth, 100.0f - c.health_per_hit * hit, 1e-3f);
        step();
        // Compared on every pass, so an enemy that dies one hit early fails as surely as one that
        // survives the last.
        EXPECT_EQ(enemy.script->isdead, hit == c.hits_to_kill) << "hit " << hit;
    }
}

INSTANTIATE_TEST_SUITE_P(Guns, EnemyBulletDamageTest,
                         testing::Values(BulletCase{"Assault Rifle Bullet", 8, 0.13f, 10.0f},
                                         BulletCase{"Heavy Gun Bullet", 11, 0.0975f, 7.5f},
                                         BulletCase{"Rail Gun Bullet", 3, 0.39f, 30.0f},
                                         BulletCase{"Plasma Gun Bullet", 3, 0.39f, 30.0f}),
                         [](const testing::TestParamInfo<BulletCase>& info) {
                             // GoogleTest accepts no spaces in parameter names, so "Rail Gun
                             // Bullet" becomes "RailGunBullet". Two guns whose names differ only
                             // in spaces would clash.
                             std::string n = info.param.name;
                             n.erase(std::remove(n.begin(), n.end(), ' '), n.end());
                             return n;
                         });

// The usual 10 per rifle hit is a setting of the enemy and not of the bullet: with 4 set before
// the start, one hit leaves 100 - 4 = 96.
TEST_F(EnemyHealthTest, TheRifleDamageFollowsTheEnemysDecreaseHealth) {
    TestEnemy enemy = make_enemy();
    enemy.script->decreaseHealth = 4.0f;
    start();
    step();
    probe("Assault Rifle Bullet(Clone)", "playerbullet", {0, 1, 0});
    strike();
    EXPECT_NEAR(enemy.script->enemyhealth, 96.0f, 1e-4f);
}

TEST_F(EnemyHealthTest, AMissileKillsWithOneHitAndShowsTheEnemysExplosion) {
    TestEnemy enemy = make_enemy();
    SceneObject& blast = create("explosionlandEnemy", &*enemy.root);
    // Starts hidden, so that finding it active later can only be the work of the hit.
    blast.set_active(false);
    enemy.script->explosionlandEnemy = &blast;
    start();
    step();

    ObjectRef missile = shoot("Missile", {0, 1, -6});
    ASSERT_TRUE(missile);
    EXPECT_FALSE(missile->active_in_hierarchy());
    EXPECT_FALSE(FindObject::Find(&*missile, "explosion")->active_self())
        << "on an enemy the missile shows no explosion of its own";
    EXPECT_EQ(enemy.bar->fill_amount(), 0.0f);
    // Unlike bullets, which subtract a share, the missile leaves health at exactly -1 from a full
    // 100.
    EXPECT_EQ(enemy.script->enemyhealth, -1.0f);
    // Has to be read before the wait below: the blast is a child of the enemy's root, which is
    // gone once the kill is counted.
    EXPECT_TRUE(blast.active_self());
    step();
    EXPECT_TRUE(enemy.script->isdead);
    step_seconds(3.1);
    EXPECT_EQ(General::countLeftEnemies, 1);
    EXPECT_FALSE(enemy.root);
}

TEST_F(EnemyHealthTest, ALaserBeamKillsWithOneHit) {
    TestEnemy enemy = make_enemy();
    start();
    step();
    ObjectRef laser = scene().spawn("Laser", {0, 1, -6}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(laser);
    // The physics step brings the beam into contact and empties the bar; the ordinary step after
    // it lets the enemy see the empty bar and die.
    step_physics();
    step();
    EXPECT_EQ(enemy.bar->fill_amount(), 0.0f);
    EXPECT_FALSE(FindObject::Find(&*laser, "beam")->active_self()) << "the beam body is spent";
    EXPECT_TRUE(enemy.script->isdead);
    step_seconds(3.1);
    EXPECT_EQ(General::countLeftEnemies, 1);
}

// A body does damage only if both its tag and its name fit. The rows break one at a time: a known
// name under a wrong tag, then the right tag with an unknown name or one that differs only in the
// case of its first letter.
struct HarmlessCase {
    const char* name;
    const char* tag;
};

class EnemyHarmlessContactTest : public CombatFixture,
                                 public testing::WithParamInterface<HarmlessCase> {};

TEST_P(EnemyHarmlessContactTest, ChangesNothingAndLeavesTheBodyAlone) {
    TestEnemy enemy = make_enemy();
    start();
    step();
    ObjectRef body = probe(GetParam().name, GetParam().tag, {0, 1, 0});
    strike();
    step_seconds(0.2);
    EXPECT_TRUE(body->active_in_hierarchy());
    EXPECT_EQ(enemy.bar->fill_amount(), 1.0f);
    EXPECT_EQ(enemy.script->enemyhealth, 100.0f);
    EXPECT_FALSE(enemy.script->isdead);
}

INSTANTIATE_TEST_SUITE_P(OtherBodies, EnemyHarmlessContactTest,
                         testing::Values(HarmlessCase{"Assault Rifle Bullet(Clone)", "bullet"},
                                         HarmlessCase{"Assault Rifle Bullet(Clone)", "Untagged"},
                                         HarmlessCase{"Assault Rifle Bullet(Clone)", "Player"},
                                         HarmlessCase{"Pebble(Clone)", "playerbullet"},
                                         HarmlessCase{"assault rifle bullet(Clone)",
                                                      "playerbullet"}));

TEST_F(EnemyHealthTest, TwoKillingHitsInOneStepCountOneKill) {
    TestEnemy enemy = make_enemy();
    // With 0.1 left, the rail gun's 0.39 is already enough without the missile, so each of the two
    // hits would kill alone.
    enemy.bar->set_fill_amount(0.1f);
    start();
    step();
    probe("Rail Gun Bullet(Clone)", "playerbullet", {0, 1, 0});
    probe("missile", "missle", {0, 1, 0});
    // Both bodies are in place before this single strike, so the second hit lands before the enemy
    // has had a frame to mark itself dead.
    strike();
    EXPECT_EQ(enemy.bar->fill_amount(), 0.0f);
    step_seconds(6.0);
    EXPECT_EQ(General::countLeftEnemies, 1);
    EXPECT_FALSE(enemy.root);
}

TEST_F(EnemyHealthTest, ABarEmptiedDirectlyKillsTooAndAPartFullBarDoesNot) {
    // Two enemies side by side, 10 units apart, one just above empty and one below it. Health is
    // left alone on both, so the bar is the only thing that can kill.
    TestEnemy weakened = make_enemy("enemyRobot", {0, 1, 0});
    TestEnemy struck = make_enemy("enemyRobot", {10, 1, 0});
    start();
    step();
    // As the Robot's punch does: lower bar and health directly.
    weakened.bar->set_fill_amount(0.01f);
    struck.bar->set_fill_amount(-0.5f);
    step();
    EXPECT_FALSE(weakened.script->isdead);
    EXPECT_TRUE(struck.script->isdead);
    step_seconds(3.1);
    EXPECT_EQ(General::countLeftEnemies, 1);
    EXPECT_TRUE(weakened.root);
}

TEST_F(EnemyHealthTest, AnEnemySubmarineExplodesSinksAndCountsAfterFourPointSixSeconds) {
    // The numbered name still gets the submarine's way of dying, so that choice does not need the
    // exact name.
    TestEnemy enemy = make_enemy("enemySubmarine (2)");
    SceneObject& explosion = create("explosionSubmarine", &*enemy.root);
    explosion.set_active(false);
    SceneObject& hull = create("hull", &*enemy.root);
    SceneObject& sound_object = create("boom", &*enemy.root);
    auto& sound = sound_object.add_component<AudioSource>();
    sound.clip = "explosion";
    sound.set_enabled(false);
    enemy.script->explosionSubmarine = &explosion;
    enemy.script->subamrinePolyMesh = &hull;
    enemy.script->exlosionsoun = &sound;
    start();
    step();
    enemy.bar->set_fill_amount(0.0f);
    step();
    ASSERT_TRUE(enemy.script->isdead);
    EXPECT_TRUE(explosion.active_self());
    EXPECT_TRUE(enemy.battle->enabled()) << "a submarine has no battle behaviour to stop";
    // The checks close in on two delays counted from the death: the hull goes and the sound starts
    // between 1.5 and 1.7 s, and the kill counts between 1.5 + 0.2 + 2.8 = 4.5 and 4.7 s.
    step_seconds(1.5);
    EXPECT_TRUE(hull.active_self());
    step_seconds(0.2);
    EXPECT_FALSE(hull.active_self());
    EXPECT_TRUE(sound.enabled());
    step_seconds(2.8);
    EXPECT_EQ(General::countLeftEnemies, 0);
    step_seconds(0.2);
    EXPECT_EQ(General::countLeftEnemies, 1);
    EXPECT_FALSE(enemy.root);
}

}  // namespace
}  // namespace triform
