// The radar of level 1's HUD as built from content/: one marker for each enemy inside its
// circle and range, wherever the Robot stands, none for enemies beyond or gone, and the enemy
// submarine's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "game/enemies/radar_marker.h"
#include "game/enemies/radar_system.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/render/render_module.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "support/game_fixture.h"

namespace triform {
namespace {

constexpr double kIntroSeconds = 8.6;
constexpr const char* kRobotPath = "PlayerRig/level/TransformController/Robot";

class LevelRadarTest : public GameFixture {
  protected:
    LevelRadarTest() { input().set_screen_size({1280, 720}); }
    // Enemies the radar should show from where the Robot stands, by world geometry: within
    // the range, and inside the circle less half its marker (all in world units).
    int expected_markers(const RadarSystem& radar, bool submarines_only = false) {
        const glm::vec3 at = radar.object().position();
        int count = 0;
        for (SceneObject* enemy : scene().find_all_with_tag("enemy")) {
            if (submarines_only && enemy->get_component<RadarMarker>() == nullptr) {
                continue;
            }
            const RadarPicture& marker = RadarMarker::of(*enemy, radar.Navtexture[0]);
            const float marker_half = static_cast<float>(static_cast<int>(marker.size.x) / 2);
            const float circle = (radar.Size / 2.0f - marker_half) * radar.Scale;
            const glm::vec3 d = enemy->position() - at;
            if (glm::length(d) <= radar.Distance * radar.Scale &&
                glm::length(glm::vec2(d.x, d.z)) < circle) {
                ++count;
            }
        }
        return count;
    }
};

TEST_F(LevelRadarTest, ShowsOneMarkerPerEnemyWithinRangeAndNoneBeyond) {
    load_scene("1");
    step_seconds(kIntroSeconds);
    // The radar hides under the instructions' dim layer, like the sticks.
    SceneObject* close = find("PlayerRig/level/PanelsCanvas/InstructionsPanel/Box/CloseButton");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(scene().system<UiSystem>()->click(*close->get_component<Button>()));
    step();
    SceneObject* robot = find(kRobotPath);
    ASSERT_NE(robot, nullptr);
    auto* radar = robot->get_component<RadarSystem>();
    ASSERT_NE(radar, nullptr);
    EXPECT_FLOAT_EQ(radar->Size, 110.0f * 1280.0f / 960.0f);  // scaled once, on its first frame

    struct Place {
        const char* what;
        glm::vec3 at;
    };
    const Place places[] = {
        {"the start", {0.0f, 0.1f, 0.0f}},
        {"before the north enemy", {0.0f, 0.1f, 54.0f}},
        {"the far south-west corner", {-100.0f, 0.1f, -100.0f}},
        {"between the east enemies", {48.0f, 0.1f, 5.0f}},
    };
    int seen_somewhere = 0;
    for (const Place& p : places) {
        SCOPED_TRACE(p.what);
        robot->set_position(p.at);
        step();
        step();
        EXPECT_EQ(radar->markersShown, expected_markers(*radar));
        seen_somewhere += radar->markersShown;
    }
    EXPECT_GT(seen_somewhere, 3) << "the places see enemies";

    // The lake's enemy submarine, tagged "enemy" like the robots, shows its own diamond.
    SceneObject* sub = find("Lake Enemy 1/enemySubmarine");
    ASSERT_NE(sub, nullptr);
    robot->set_position(sub->position() + glm::vec3(-15.0f, 0.0f, 0.0f));
    step();
    step();
    EXPECT_EQ(radar->markersShown, expected_markers(*radar));
    const int submarines = expected_markers(*radar, true);
    EXPECT_GE(submarines, 1);
    const std::vector<UiDrawCommand>& drawn = scene().system<UiSystem>()->overlay().commands();
    const auto pictures = [&](const char* picture) {
        return std::count_if(drawn.begin(), drawn.end(),
                             [&](const UiDrawCommand& c) { return c.quad.picture == picture; });
    };
    EXPECT_EQ(pictures("ui/radar_submarine.png"), submarines);
    EXPECT_EQ(pictures("ui/radar_enemy.png"), radar->markersShown - submarines);

    // An enemy taken out of the scene leaves the radar.
    robot->set_position({0.0f, 0.1f, 54.0f});
    step();
    const int before = radar->markersShown;
    ASSERT_GT(before, 0);
    scene().destroy(*find("EnemyRobot 1"));
    step();
    step();
    EXPECT_EQ(radar->markersShown, before - 1);
}

}  // namespace
}  // namespace triform
