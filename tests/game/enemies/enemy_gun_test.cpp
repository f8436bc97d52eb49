// An enemy's gun: its repeating shots, the bullets they spawn, and when the player's form or
// the water keeps it silent.
#include <gtest/gtest.h>

#include "game/enemies/combat_fixture.h"
#include "platform/audio/audio_source.h"

namespace triform {
namespace {

class EnemyGunTest : public CombatFixture {
  protected:
    // A gun object named `gun_name` with its muzzle 2 units up, facing +x.
    EnemyHandler& make_gun(const std::string& gun_name) {
        SceneObject& gun = create(gun_name);
        SceneObject& muzzle = create("gunpoint", &gun);
        muzzle.set_position({0, 2, 0});
        muzzle.set_euler_angles({0, 90, 0});
        auto& handler = gun.add_component<EnemyHandler>();
        handler.bullet = TemplateRef{"Enemy Bullet"};
        handler.gunpoint = &muzzle;
        return handler;
    }
    std::size_t bullets_in_flight() { return scene().find_all_with_tag("bullet").size(); }
    // Requests fire every frame for `seconds`, as an AI does.
    void keep_firing(EnemyHandler& gun, double seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5);
        for (int i = 0; i < frames; ++i) {
            gun.Fire();
            step();
        }
    }
};

TEST_F(EnemyGunTest, FirstShotAfterPointThreeThenEveryPointFourAndEachBulletLivesOnePointTwo) {
    EnemyHandler& gun = make_gun("Cubee");
    start();
    step();
    keep_firing(gun, 0.25);
    EXPECT_EQ(bullets_in_flight(), 0u);
    keep_firing(gun, 0.1);
    ASSERT_EQ(bullets_in_flight(), 1u) << "first shot at 0.3 s, however often fire is requested";
    SceneObject* first = scene().find_with_tag("bullet");
    EXPECT_EQ(first->name(), "Enemy Bullet(Clone)");
    keep_firing(gun, 0.4);
    EXPECT_EQ(bullets_in_flight(), 2u);
    keep_firing(gun, 0.8);
    // Shots at 0.3, 0.7, 1.1, 1.5; the first is gone at 1.5 s.
    EXPECT_EQ(bullets_in_flight(), 3u);

    gun.StopFiring();
    step_seconds(1.3);
    EXPECT_EQ(bullets_in_flight(), 0u) << "no shot after StopFiring; the last bullets expire";
}

TEST_F(EnemyGunTest, BulletLeavesTheMuzzleAlongItsAim) {
    EnemyHandler& gun = make_gun("Cubee");
    start();
    step();
    gun.fire2();
    SceneObject* bullet = scene().find_with_tag("bullet");
    ASSERT_NE(bullet, nullptr);
    EXPECT_NEAR(glm::distance(bullet->position(), glm::vec3(0, 2, 0)), 0.0f, 1e-4f);
    step_seconds(0.5);
    EXPECT_GT(bullet->position().x, 20.0f) << "flies along the muzzle's forward (+x)";
    EXPECT_NEAR(bullet->position().y, 2.0f, 1e-3f);
    EXPECT_NEAR(bullet->position().z, 0.0f, 1e-3f);
}

TEST_F(EnemyGunTest, TheSharedGunshotSoundReplacesTheGunsOwn) {
    SceneObject& sounds = create("sounds");
    SceneObject& gunshot = create("gunshot", &sounds);
    auto& shared_sound = gunshot.add_component<AudioSource>();
    shared_sound.clip = "gunshot.wav";
    shared_sound.playOnAwake = false;
    EnemyHandler& gun = make_gun("Cubee");
    SceneObject& own = create("own sound");
    gun.gunsound = &own;
    start();
    step();
    EXPECT_EQ(gun.gunsound.get(), &gunshot);
}

struct SuppressionCase {
    const char* gun_name;
    bool in_water;
    int form;
    bool fires;
};

class EnemyGunSuppressionTest : public EnemyGunTest,
                                public testing::WithParamInterface<SuppressionCase> {};

TEST_P(EnemyGunSuppressionTest, ShootsOnlyWhereItsTargetCanBe) {
    const SuppressionCase& c = GetParam();
    WaterTrigger::activesunbtn = c.in_water;
    TransformScript::n = c.form;
    EnemyHandler& gun = make_gun(c.gun_name);
    start();
    step();
    keep_firing(gun, 1.0);
    EXPECT_EQ(bullets_in_flight() > 0, c.fires);
}

INSTANTIATE_TEST_SUITE_P(
    FormsAndWater, EnemyGunSuppressionTest,
    testing::Values(SuppressionCase{"Cubee", false, 1, true},   // robot gun, Robot on land
                    SuppressionCase{"Cubee", true, 1, false},   // player in water
                    SuppressionCase{"Cubee", false, 2, false},  // Submarine form
                    SuppressionCase{"Cubee", false, 3, false},  // Shark form
                    SuppressionCase{"Cube", true, 2, true},     // submarine gun, player in water
                    SuppressionCase{"Cube", true, 1, true},
                    SuppressionCase{"Cube", false, 1, false},  // player on land
                    SuppressionCase{"Cube", false, 3, false}));

TEST_F(EnemyGunTest, SuppressionCancelsFireAlreadyRequested) {
    EnemyHandler& gun = make_gun("Cubee");
    start();
    step();
    gun.Fire();
    step_seconds(0.1);
    TransformScript::n = 3;  // the player turns into the Shark before the first shot
    step_seconds(1.0);
    EXPECT_EQ(bullets_in_flight(), 0u);
    EXPECT_FALSE(gun.is_invoking("fire2"));
}

}  // namespace
}  // namespace triform
