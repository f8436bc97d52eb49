// The "AI Test" scene as built from content/: the patrolling enemy walks its route in order,
// turns to pursuit when the player rig's Robot comes close, and the grazing animal walks and
// pauses.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <set>
#include <vector>

#include "game/enemies/ai/enemy_patrol_behavior.h"
#include "game/enemies/ai/grazing_behavior.h"
#include "game/enemies/ai/patrol_root.h"
#include "game/enemies/ai/player.h"
#include "game/enemies/ai/transform_helper.h"
#include "platform/core/log.h"
#include "platform/render/render_module.h"
#include "support/game_fixture.h"

namespace triform {
namespace {

// Plays the scene with its own content and judges the enemy and the animal by where they go over
// simulated time. Each test calls load() first, since the robot, patrol and grazing pointers are
// null until it has found them. From there a test either only watches, frame by frame or second by
// second, or moves the Robot by hand and looks at how the patrol answers.
constexpr const char* kRobotPath = "PlayerRig/level/TransformController/Robot";

// Leaves height out, so rising or sinking does not count as travel or as a gap.
float ground_distance(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

class AiTestScene : public GameFixture {
  protected:
    AiTestScene() { log::set_console_enabled(false); }
    void load() {
        // Throws away lines recorded earlier, so the check at the end of load() sees only errors
        // from loading and the first frame.
        log::drain_recorded();
        load_scene("AI Test");
        step();
        SceneObject* patroller = find("Patroller");
        SceneObject* grazer = find("Grazer");
        robot_ = find(kRobotPath);
        ASSERT_TRUE(patroller && grazer && robot_);
        patrol_ = patroller->get_component<EnemyPatrolBehavior>();
        grazing_ = grazer->get_component<GrazingBehavior>();
        ASSERT_TRUE(patrol_ && grazing_);
        ASSERT_TRUE(PatrolRoot::Instance);
        for (const log::Line& line : log::drain_recorded()) {
            EXPECT_NE(line.level, log::Level::Error) << line.text;
        }
    }
    SceneObject* robot_ = nullptr;
    EnemyPatrolBehavior* patrol_ = nullptr;
    GrazingBehavior* grazing_ = nullptr;
};

TEST_F(AiTestScene, ThePatrolWalksItsRouteInOrderAndTheGrazerWalksAndPauses) {
    load();
    std::vector<int> visited;
    std::set<bool> grazing_phases;
    float grazer_travel = 0.0f;
    glm::vec3 grazer_last = grazing_->object().position();
    SceneObject* last_node = nullptr;
    for (int frame = 0; frame < 60 * 30; ++frame) {
        step();
        SceneObject* node = patrol_->curNode.get();
        // A node counts only when it differs from the last one seen. Frames without a node are
        // skipped and last_node is kept, so losing a node and taking the same one again adds no
        // second visit.
        if (node != nullptr && node != last_node) {
            visited.push_back(TransformHelper::IndexOfChild(patrol_->rootTransform.get(), node));
            last_node = node;
        }
        // A set of bools holds two entries at most, so a size of 2 later proves that both values
        // occurred.
        grazing_phases.insert(grazing_->still);
        grazer_travel += ground_distance(grazer_last, grazing_->object().position());
        grazer_last = grazing_->object().position();
    }
    EXPECT_FALSE(patrol_->inPursuit) << "the Robot starts out of the enemy's notice";
    ASSERT_GE(visited.size(), 4u) << testing::PrintToString(visited);
    const int nodes = static_cast<int>(patrol_->rootTransform->child_count());
    for (std::size_t i = 1; i < visited.size(); ++i) {
        // The route may begin at any node, but each next index must be one higher, wrapping at the
        // end: with 4 nodes, 3 is followed by 0.
        EXPECT_EQ(visited[i], (visited[i - 1] + 1) % nodes) << testing::PrintToString(visited);
    }
    EXPECT_EQ(grazing_phases.size(), 2u) << "both pauses and walks";
    EXPECT_GT(grazer_travel, 2.0f);
}

TEST_F(AiTestScene, TheEnemyPursuesTheRobotThatComesClose) {
    load();
    // Gives the patrol time to get under way and shows that it does not pursue while the Robot is
    // at its starting place.
    step_seconds(6.0);
    ASSERT_FALSE(patrol_->inPursuit);
    SceneObject& enemy = patrol_->object();
    // The rig's Robot carries the player marker the pursuit follows.
    ASSERT_TRUE(Player::Instance);
    ASSERT_EQ(&Player::Instance->object(), robot_);
    // Placed straight ahead of the enemy, 2.5 units along its facing.
    robot_->set_position(enemy.position() + enemy.forward() * 2.5f);
    step_seconds(1.0);
    EXPECT_TRUE(patrol_->inPursuit);
    EXPECT_EQ(patrol_->movementController->MovementState(), MovementState::Running);

    // The Robot walks off; the enemy follows it.
    const glm::vec3 away = enemy.position() + glm::vec3(0.0f, 0.0f, -14.0f);
    robot_->set_position(away);
    // The gap is 14 here, as the Robot was just put that far off along z. It must fall below 11
    // within 1.5 seconds, which takes more than 2 units a second.
    const float gap_before = ground_distance(enemy.position(), away);
    step_seconds(1.5);
    EXPECT_LT(ground_distance(enemy.position(), robot_->position()), gap_before - 3.0f);
}

// The pen's walls stand taller than an agent can step, so the grazing walks, which head off in
// random directions from wherever the animal stands, end at the fence instead of crossing it.
TEST_F(AiTestScene, TheGrazerStaysInItsPenOverHalfAnHour) {
    load();
    // The positions of the four walls serve as the limits, so the animal counts as outside once it
    // passes a wall's own x or z.
    const float west = find("Props/Pen West")->position().x;
    const float east = find("Props/Pen East")->position().x;
    const float south = find("Props/Pen South")->position().z;
    const float north = find("Props/Pen North")->position().z;
    int outside = 0;
    float travel = 0.0f;
    glm::vec3 last = grazing_->object().position();
    for (int second = 0; second < 30 * 60; ++second) {
        step_seconds(1.0);
        const glm::vec3 p = grazing_->object().position();
        // The whole condition adds 0 or 1, so a second spent beyond two walls at a corner counts
        // once.
        outside += p.x < west || p.x > east || p.z < south || p.z > north;
        travel += ground_distance(last, p);
        last = p;
    }
    EXPECT_EQ(outside, 0) << "seconds outside the pen";
    // An animal that stood still would pass the fence check without testing it, so a minimum of
    // travel is required too.
    EXPECT_GT(travel, 100.0f) << "it kept grazing";
}

}  // namespace
}  // namespace triform
