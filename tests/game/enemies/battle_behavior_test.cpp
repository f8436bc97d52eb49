// An enemy robot in battle: when it is engaged, what it does at and inside the engagement
// radius, what silences it, how often it re-decides, and the trigger tracking of the
// attack controller.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "game/enemies/ai/nav_mesh_movement_controller.h"
#include "game/enemies/attack_controller.h"
#include "game/enemies/combat_fixture.h"
#include "game/player/robot_handler.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/rigid_body.h"

namespace triform {
namespace {

// Plays out an enemy robot's battle decisions over flat ground and judges them from outside: the
// gun's pending "fire2" call, the clip that is playing, the movement target and the bullets in the
// scene. The fixture's builders assemble ground, enemy and player, and start_battle runs them in
// order for tests that need no change before the start. Checks come every 0.15 s, so the tests
// step a little longer than that before they read a new decision. The attack controller is tested
// apart, with its own actor, trigger volume and animator.
constexpr float kFrame = 1.0f / 60.0f;

// Both keys hold the same position, so the clip moves nothing and only its name, length and
// playing state matter to the tests.
AnimationClip looping_clip(const std::string& name, float length) {
    AnimationClip clip;
    clip.name = name;
    clip.length = length;
    clip.loop = true;
    clip.tracks.push_back({"", TrackProperty::Position, {{0.0f, {0, 0, 0}}, {length, {0, 0, 0}}}});
    return clip;
}

class BattleBehaviorTest : public CombatFixture {
  protected:
    BattleBehaviorTest() { log::set_console_enabled(false); }

    // Open ground for the navigation mesh, with its top at y = 0.
    void add_ground() {
        SceneObject& floor = create("Floor");
        floor.set_position({0, -0.5f, 0});
        // The ground reaches 60 units each way from the origin, so even the farthest player, at
        // 55, stands over it.
        floor.add_component<BoxCollider>().size = {120, 1, 120};
    }
    // An enemy robot at the origin facing +z: agent, navigation controller, the battle
    // behaviour, the model "Robot 1" with its three clips and the gun "Cubee".
    void add_enemy() {
        SceneObject& root = create("enemyRobot");
        root.set_tag("enemy");
        agent = &root.add_component<NavMeshAgent>();
        movement = &root.add_component<NavMeshMovementController>();
        battle = &root.add_component<BattleBehavior>();
        SceneObject& model = create("Robot 1", &root);
        clips = &model.add_component<Animation>();
        // With automatic play off, a clip found playing was started by game code and not by the
        // component itself.
        clips->playAutomatically = false;
        clips->clips = {looping_clip("gun idle", 2.0f), looping_clip("shootinplace", 0.4f),
                        looping_clip("walk", 1.0f)};
        SceneObject& gun_object = create("Cubee", &root);
        gun_object.set_local_position({0.5f, 1.2f, 0.4f});
        SceneObject& muzzle = create("GunPoint", &gun_object);
        // Together with the gun's offset this puts the muzzle at (0.5, 1.2, 1.0) from the enemy's
        // root, which is why the shot-timing test raises the player by 1.2.
        muzzle.set_local_position({0, 0, 0.6f});
        gun = &gun_object.add_component<EnemyHandler>();
        gun->bullet = TemplateRef{"Enemy Bullet"};
        gun->gunpoint = &muzzle;
        enemy = &root;
    }
    // The target gets just a name, a tag and a position. No collider is added, so tests can move
    // it freely.
    SceneObject& add_player(glm::vec3 position) {
        SceneObject& target = create("Robot");
        target.set_tag("Player");
        target.set_position(position);
        return target;
    }
    // Ground, enemy and a player `distance` ahead of it on the level of the enemy as the
    // navigation mesh holds it, so the distance is exact.
    SceneObject& start_battle(float distance) {
        add_ground();
        add_enemy();
        // The player has to exist before the start, because the behaviour lists its players on the
        // first frame and does not look again.
        SceneObject& player = add_player({0, 0, distance});
        start();
        step();
        EXPECT_TRUE(agent->is_on_nav_mesh());
        const glm::vec3 at = enemy->position();
        // The range cases at 39.9 and 40.0 differ by only 0.1, so a small height offset between
        // the enemy and the player could tip the result.
        player.set_position(at + glm::vec3(0, 0, distance));
        return player;
    }
    std::size_t bullets_in_flight() { return scene().find_all_with_tag("bullet").size(); }
    // A Robot controller that is not running, only holding the mid-jump flag.
    void robot_mid_jump() {
        SceneObject& holder = create("RobotHandler");
        // Deactivated before the component is added, so the controller never gets to run its own
        // frame logic and the flag keeps the value set here.
        holder.set_active(false);
        auto& robot = holder.add_component<RobotHandler>();
        robot.jumpimg = true;
        // This pointer is static and stays set until something clears it; the silence test puts it
        // back to null itself.
        RobotHandler::robotHandler = &robot;
    }

    // Filled by add_enemy and null until then. The scene owns the objects, and these only point at
    // them.
    SceneObject* enemy = nullptr;
    NavMeshAgent* agent = nullptr;
    NavMeshMovementController* movement = nullptr;
    BattleBehavior* battle = nullptr;
    Animation* clips = nullptr;
    EnemyHandler* gun = nullptr;
};

struct RangeCase {
    float distance;
    bool fires;
    const char* clip;
};

class BattleRangeTest : public BattleBehaviorTest, public testing::WithParamInterface<RangeCase> {};

TEST_P(BattleRangeTest, FiresInsideFortyAndIdlesFromFortyOn) {
    const RangeCase& c = GetParam();
    start_battle(c.distance);
    // Long enough for at least one check after start_battle has moved the player to the exact
    // distance. The first shot is not due yet, so the test looks for the pending call instead of a
    // bullet.
    step_seconds(0.2);
    EXPECT_EQ(gun->is_invoking("fire2"), c.fires);
    EXPECT_TRUE(clips->is_playing(c.clip));
    // The movement target stays at the enemy's own place, which means it was sent nowhere.
    EXPECT_FLOAT_EQ(movement->TargetPosition().z, enemy->position().z)
        << "with the default attack distance the enemy never walks";
}

// The two middle cases pin the limit: 39.9 fires and exactly 40 does not, so the radius itself is
// outside.
INSTANTIATE_TEST_SUITE_P(Distances, BattleRangeTest,
                         testing::Values(RangeCase{10.0f, true, "shootinplace"},
                                         RangeCase{39.9f, true, "shootinplace"},
                                         RangeCase{40.0f, false, "gun idle"},
                                         RangeCase{55.0f, false, "gun idle"}));

TEST_F(BattleBehaviorTest, WithinRangeOnLandOneShotEveryPointFourSeconds) {
    SceneObject& player = start_battle(20.0f);
    // Level with the muzzle, so the bullets fly on over open ground.
    player.set_position(player.position() + glm::vec3(0, 1.2f, 0));
    // The first check runs at once, the first shot 0.3 s later, then every 0.4 s.
    step_seconds(0.25);
    // Counted from the first check, which ran inside start_battle, shots fall at about 0.3, 0.7
    // and 1.1 s. The reads come at about 0.27, 0.37, 0.77 and 1.17 s, so each sees exactly one
    // shot more than the last.
    EXPECT_EQ(bullets_in_flight(), 0u);
    step_seconds(0.1);
    EXPECT_EQ(bullets_in_flight(), 1u);
    step_seconds(0.4);
    EXPECT_EQ(bullets_in_flight(), 2u);
    step_seconds(0.4);
    EXPECT_EQ(bullets_in_flight(), 3u);
}

class BattleSilenceTest : public BattleBehaviorTest, public testing::WithParamInterface<bool> {};

TEST_P(BattleSilenceTest, WaterOrAMidJumpRobotSilencesTheEnemyForThatCheck) {
    const bool jumping = GetParam();
    start_battle(20.0f);
    step_seconds(0.2);
    // The gun has to be firing first, otherwise the silence below would prove nothing.
    ASSERT_TRUE(gun->is_invoking("fire2"));
    if (jumping) {
        robot_mid_jump();
    } else {
        WaterTrigger::activesunbtn = true;
    }
    // Just over one interval, so at least one check sees the flag. That check has to cancel the
    // gun's repeating call, not merely skip starting it.
    step_seconds(0.16);
    EXPECT_FALSE(gun->is_invoking("fire2"));
    EXPECT_TRUE(clips->is_playing("gun idle"));

    // Only one of the two was set, but clearing both serves either case and leaves no shared state
    // behind.
    WaterTrigger::activesunbtn = false;
    RobotHandler::robotHandler = nullptr;
    step_seconds(0.16);
    EXPECT_TRUE(gun->is_invoking("fire2")) << "the next check on land engages again";
    EXPECT_TRUE(clips->is_playing("shootinplace"));
}

INSTANTIATE_TEST_SUITE_P(Suppression, BattleSilenceTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("MidJump") : std::string("InWater");
                         });

TEST_F(BattleBehaviorTest, ReDecidesEveryPointFifteenSeconds) {
    start_battle(20.0f);
    // Each check restarts "shootinplace" when it is not playing: stopping it every time it
    // shows reveals the moments of the checks.
    std::vector<double> checks;
    // A run of 1.5 s holds about ten checks. Requiring eight below keeps the loop over the gaps
    // from passing on an almost empty list.
    for (double t = 0; t < 1.5; t += kFrame) {
        if (clips->is_playing("shootinplace")) {
            checks.push_back(engine().time().time);
            clips->stop("shootinplace");
        }
        step();
    }
    ASSERT_GE(checks.size(), 8u);
    for (std::size_t i = 1; i < checks.size(); ++i) {
        // Checks can only happen on a frame, so a gap of 0.15 s may stretch to the next one, about
        // 0.167 s. One frame of tolerance allows for that.
        EXPECT_NEAR(checks[i] - checks[i - 1], 0.15, kFrame + 1e-6) << "check " << i;
    }
}

TEST_F(BattleBehaviorTest, BetweenAttackDistanceAndFortyItWalksWithoutFiring) {
    add_ground();
    add_enemy();
    // Set before the start so that the very first check uses it, which is why this test does not
    // call start_battle. The player at 30 then lies between 15 and 40.
    battle->desiredAttackDistance = 15.0f;
    SceneObject& player = add_player({0, 0, 30});
    start();
    step_seconds(0.2);
    EXPECT_FALSE(gun->is_invoking("fire2"));
    EXPECT_TRUE(clips->is_playing("walk"));
    EXPECT_NEAR(glm::distance(movement->TargetPosition(), player.position()), 0.0f, 1e-4f);
    step_seconds(0.6);
    EXPECT_TRUE(clips->is_playing("walk")) << "the walk cycle runs on between checks";
    // About 0.8 s have passed in a clip 1 s long. If each check restarted it, its time could never
    // get much beyond 0.17 s.
    EXPECT_GT(clips->time("walk"), 0.5f);
    step_seconds(6.4);
    EXPECT_LT(glm::distance(enemy->position(), player.position()), 25.0f) << "it walked closer";
}

TEST_F(BattleBehaviorTest, TurnsTowardsThePlayerAtTwoRadiansPerSecond) {
    add_ground();
    add_enemy();
    SceneObject& player = add_player({30, 0, 0});
    start();
    step_seconds(0.5);
    // The enemy starts facing +z with the player at +x, a quarter turn away. Half a second at 2
    // radians per second is 1 radian, or 57.3 degrees, and one frame is about 1.9 degrees, so the
    // tolerance covers a frame and a half.
    const float turned = glm::degrees(std::acos(glm::dot(enemy->forward(), glm::vec3(0, 0, 1))));
    EXPECT_NEAR(turned, 57.3f, 3.0f) << "one radian in half a second";
    // The full quarter turn takes about 0.79 s, so after 1.5 s in all the turn is finished and
    // must not have overshot.
    step_seconds(1.0);
    // Measured from the muzzle, which sits beside and above the root, so the facing cannot match
    // exactly. A dot product of 0.999 allows about 2.6 degrees.
    const glm::vec3 aim = glm::normalize(player.position() - gun->gunpoint->position());
    EXPECT_GT(glm::dot(enemy->forward(), aim), 0.999f);
}

TEST_F(BattleBehaviorTest, PlayersAreListedOnceOnTheFirstFrame) {
    start_battle(20.0f);
    ASSERT_EQ(battle->Players.size(), 1u);
    SceneObject& first = *battle->Players.front();
    // Much nearer than the first player, yet it must neither join the list nor take over as the
    // target.
    add_player({0, 0, 5});
    step_seconds(0.5);
    EXPECT_EQ(battle->Players.size(), 1u);
    EXPECT_EQ(battle->Target.get(), &first);
}

TEST_F(BattleBehaviorTest, DisablingStopsTheChecksButLeavesTheGunFiring) {
    start_battle(20.0f);
    step_seconds(0.2);
    battle->set_enabled(false);
    WaterTrigger::activesunbtn = false;
    // A check that still ran would restart this clip, and the half second that follows has room
    // for three of them.
    clips->stop("shootinplace");
    step_seconds(0.5);
    EXPECT_FALSE(clips->is_playing("shootinplace")) << "no more checks";
    // The repeating call belongs to the gun. A check can cancel it, but disabling the behaviour
    // does not.
    EXPECT_TRUE(gun->is_invoking("fire2"));
}

class AttackControllerTest : public CombatFixture {
  protected:
    AttackControllerTest() { log::set_console_enabled(false); }
};

TEST_F(AttackControllerTest, TracksTheTargetInItsVolumeAndKeepsAttackDownOutside) {
    SceneObject& actor = create("Actor");
    actor.add_component<SphereCollider>().radius = 3.0f;
    actor.get_component<SphereCollider>()->set_trigger(true);
    auto& animator = actor.add_component<Animator>();
    animator.parameters.push_back({"attack", ParameterType::Bool, false, 0.0f});
    auto& attack = actor.add_component<AttackController>();
    SceneObject& player = create("Player");
    player.set_position({0, 0, 20});
    player.add_component<SphereCollider>().radius = 0.5f;
    auto& body = player.add_component<RigidBody>();
    // Kinematic and without gravity, the player stays exactly where the test puts it.
    body.is_kinematic = true;
    body.use_gravity = false;
    SceneObject& other = create("Other");
    other.set_position({0, 0, -20});
    other.add_component<SphereCollider>().radius = 0.5f;
    start();
    step();
    // Nothing in the test assigns the target or the animator: the controller has to find both by
    // itself.
    EXPECT_EQ(attack.target.get(), &player);
    EXPECT_EQ(attack.animator.get(), &animator);
    EXPECT_FLOAT_EQ(attack.coolDown, 2.0f);

    animator.set_bool("attack", true);
    step();
    EXPECT_FALSE(animator.get_bool("attack")) << "held down while the player is outside";

    // Discards what was recorded so far, so that the search below finds only a message caused by
    // the player's entry.
    log::drain_recorded();
    // One unit from the centre of a volume of radius 3, clearly inside, but not the object the
    // controller tracks.
    other.set_position({0, 0, 1});
    step_seconds(0.1);
    EXPECT_FALSE(attack.playerInRange) << "only the target counts";

    player.set_position({0, 0, 1});
    step_seconds(0.1);
    EXPECT_TRUE(attack.playerInRange);
    bool logged = false;
    for (const auto& line : log::drain_recorded()) {
        logged = logged || line.text == "Player in range";
    }
    EXPECT_TRUE(logged);
    // The same write as before, with the opposite outcome: inside the volume the controller must
    // not touch the parameter.
    animator.set_bool("attack", true);
    step();
    EXPECT_TRUE(animator.get_bool("attack")) << "left alone while the player is inside";

    // The parameter is still true from the step above, so leaving has to bring it down without any
    // further write by the test.
    player.set_position({0, 0, 20});
    step_seconds(0.1);
    EXPECT_FALSE(attack.playerInRange);
    EXPECT_FALSE(animator.get_bool("attack"));
}

}  // namespace
}  // namespace triform
