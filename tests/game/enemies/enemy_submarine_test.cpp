// An enemy submarine's pursuit: it turns towards the player's active form, approaches at a
// fixed step per frame between 45 and 200 units and fires only within 45, all under water.
#include <gtest/gtest.h>

#include "game/enemies/combat_fixture.h"
#include "platform/core/rotation_math.h"

namespace triform {
namespace {

class EnemySubmarineTest : public CombatFixture {
  protected:
    // An enemy submarine at the origin facing +z, its gun "Cube" with a muzzle, and the
    // player's forms; the Submarine form is active at `form_position`.
    void build(glm::vec3 form_position) {
        TestEnemy enemy = make_enemy("enemySubmarine", {0, 0, 0});
        sub_ = enemy.root;
        script_ = enemy.script;
        SceneObject& gun = create("Cube", &*sub_);
        SceneObject& muzzle = create("gunpoint", &gun);
        muzzle.set_local_position({0, 0, 1.5f});
        gun_ = &gun.add_component<EnemyHandler>();
        gun_->bullet = TemplateRef{"Enemy Bullet"};
        gun_->gunpoint = &muzzle;
        for (const char* name : {"Robot", "submarine", "robotShark"}) {
            SceneObject& form = create(name);
            form.set_active(std::string(name) == "submarine");
            if (form.active_self()) {
                form.set_position(form_position);
                form_ = &form;
            }
            script_->playerr.push_back(&form);
        }
    }
    std::size_t bullets_in_flight() { return scene().find_all_with_tag("bullet").size(); }
    float heading_degrees() const {
        const glm::vec3 f = sub_->forward();
        return glm::degrees(std::atan2(f.x, f.z));
    }

    ObjectRef sub_;
    ObjectRef form_;
    EnemyScript* script_ = nullptr;
    EnemyHandler* gun_ = nullptr;
};

struct BandCase {
    float form_distance;
    bool approaches;
    bool fires;
};

class EnemySubmarineBandTest : public EnemySubmarineTest,
                               public testing::WithParamInterface<BandCase> {};

TEST_P(EnemySubmarineBandTest, ApproachesAndFiresByDistance) {
    const BandCase& c = GetParam();
    WaterTrigger::activesunbtn = true;
    TransformScript::n = 2;
    // Straight ahead, so the turn does not change the approach line.
    build({0, 0, c.form_distance});
    start();
    step();
    const glm::vec3 before = sub_->position();
    for (int i = 0; i < 60; ++i) {
        step();
    }
    const float moved = glm::distance(sub_->position(), before);
    if (c.approaches) {
        // 0.09 per frame for the 60 frames (the first frame above moved too).
        EXPECT_NEAR(moved, 60 * 0.09f, 0.02f);
    } else {
        EXPECT_NEAR(moved, 0.0f, 1e-4f);
    }
    // Measured before the frame's step.
    EXPECT_NEAR(script_->distance, glm::distance(sub_->position(), form_->position()),
                c.approaches ? 0.091f : 1e-3f);
    EXPECT_EQ(bullets_in_flight() > 0, c.fires);
}

INSTANTIATE_TEST_SUITE_P(Distances, EnemySubmarineBandTest,
                         testing::Values(BandCase{250.0f, false, false},  // out of reach
                                         BandCase{200.0f, false, false},  // at the far edge
                                         BandCase{120.0f, true, false},   // closing in
                                         BandCase{45.0f, false, true},    // at the near edge
                                         BandCase{30.0f, false, true}));  // in range: fires

TEST_F(EnemySubmarineTest, ClosesInToFortyFiveUnitsThenStopsAndFires) {
    WaterTrigger::activesunbtn = true;
    build({0, 0, 46.0f});
    start();
    step_seconds(1.0);
    EXPECT_LE(script_->distance, 45.0f);
    EXPECT_GT(script_->distance, 44.9f);
    EXPECT_GT(bullets_in_flight(), 0u);
}

TEST_F(EnemySubmarineTest, TheApproachIsAStepPerFrameWhateverTheFrameTime) {
    WaterTrigger::activesunbtn = true;
    build({0, 0, 120.0f});
    start();
    step(1.0f / 30);
    const glm::vec3 before = sub_->position();
    for (int i = 0; i < 30; ++i) {
        step(1.0f / 30);
    }
    EXPECT_NEAR(glm::distance(sub_->position(), before), 30 * 0.09f, 0.01f);
}

TEST_F(EnemySubmarineTest, OutOfRangeItTurnsTowardsThePlayerAboutTheVerticalOnly) {
    WaterTrigger::activesunbtn = true;
    build({300, 50, 0});  // to the right and above, beyond 200
    start();
    step();
    step_seconds(0.25);
    // 2 rad/s: about 0.5 rad (29 degrees) towards +x after a quarter second.
    EXPECT_GT(heading_degrees(), 20.0f);
    EXPECT_LT(heading_degrees(), 40.0f);
    EXPECT_NEAR(sub_->forward().y, 0.0f, 1e-4f) << "the body stays level";
    EXPECT_GT(gun_->gunpoint->forward().y, 0.001f) << "the muzzle pitches up towards the player";
    EXPECT_NEAR(glm::length(sub_->position()), 0.0f, 1e-4f);
    step_seconds(3.0);
    EXPECT_NEAR(heading_degrees(), 90.0f, 1.0f) << "settles facing the player";
    // Each frame turns from the level body, so the muzzle pitches up by one frame's turn.
    EXPECT_NEAR(gun_->gunpoint->forward().y, std::sin(2.0f / 60), 1e-3f);
    EXPECT_NEAR(sub_->forward().y, 0.0f, 1e-4f);
    EXPECT_EQ(bullets_in_flight(), 0u);
}

TEST_F(EnemySubmarineTest, WithThePlayerOutOfWaterItDoesNothingAndItsGunStaysSilent) {
    WaterTrigger::activesunbtn = false;
    build({20, 0, 20});
    start();
    for (int i = 0; i < 90; ++i) {
        gun_->Fire();  // something else asks for fire
        step();
    }
    EXPECT_NEAR(heading_degrees(), 0.0f, 1e-3f);
    EXPECT_NEAR(glm::length(sub_->position()), 0.0f, 1e-4f);
    EXPECT_EQ(bullets_in_flight(), 0u);
    // The death check still runs.
    sub_->get_component<EnemyScript>()->enemyhealthbar->get_component<Image>()->set_fill_amount(0);
    step();
    EXPECT_TRUE(script_->isdead);
}

TEST_F(EnemySubmarineTest, WithoutAGunItNeitherAimsNorMoves) {
    WaterTrigger::activesunbtn = true;
    build({0, 0, 100});
    FindObject::Find(&*sub_, "Cube")->set_name("Gun");
    start();
    step_seconds(0.5);
    EXPECT_NEAR(glm::length(sub_->position()), 0.0f, 1e-4f);
}

TEST_F(EnemySubmarineTest, ADeadSubmarineStopsChasingAndShooting) {
    WaterTrigger::activesunbtn = true;
    build({0, 0, 30});
    start();
    step_seconds(1.0);
    ASSERT_GT(bullets_in_flight(), 0u);
    script_->enemyhealthbar->get_component<Image>()->set_fill_amount(0);
    step();
    ASSERT_TRUE(script_->isdead);
    const glm::vec3 at_death = sub_->position();
    step_seconds(1.3);
    EXPECT_EQ(bullets_in_flight(), 0u);
    EXPECT_EQ(sub_->position(), at_death);
}

TEST_F(EnemySubmarineTest, OnlyAnEnemyNamedExactlyEnemySubmarinePursues) {
    WaterTrigger::activesunbtn = true;
    build({0, 0, 100});
    sub_->set_name("enemySubmarine (1)");
    start();
    step_seconds(0.5);
    EXPECT_NEAR(glm::length(sub_->position()), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace triform
