// From level 1 to level 2 by its Next operation while a finger holds the Robot's stick: the
// class-wide state level 1 left behind (the stick's held flag, the live instances, the counts)
// is back to its declared defaults in level 2, and level 2's stick answers a new touch.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <map>
#include <string>

#include "game/common/find_object.h"
#include "game/controls/joystick.h"
#include "game/flow/game_over_manager.h"
#include "game/flow/general.h"
#include "platform/audio/audio_runtime.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/render/render_module.h"
#include "platform/ui/button.h"
#include "platform/ui/screen_element.h"
#include "platform/ui/ui_system.h"
#include "support/game_fixture.h"

namespace triform {
namespace {

constexpr double kIntroSeconds = 8.6;  // the intro's 8.5 s and a frame's margin
constexpr const char* kRobotPath = "PlayerRig/level/TransformController/Robot";
constexpr const char* kInstructionsClose =
    "PlayerRig/level/PanelsCanvas/InstructionsPanel/Box/CloseButton";
const glm::vec2 kPush{0.0f, 40.0f};  // a drag up the knob: forward

// "Type.field" -> value of every class-wide field that a scene change resets.
std::map<std::string, nlohmann::json> per_scene_class_wide_fields() {
    std::map<std::string, nlohmann::json> out;
    for (const TypeInfo* type : TypeRegistry::instance().all()) {
        for (const FieldInfo& field : type->fields) {
            if (field.is_static && !field.outlives_scene) {
                out[type->name + "." + field.name] = field.read(nullptr);
            }
        }
    }
    return out;
}

float ground_distance(glm::vec3 a, glm::vec3 b) {
    return glm::length(glm::vec2{a.x - b.x, a.z - b.z});
}

class LevelChange : public GameFixture {
  protected:
    LevelChange() { log::set_console_enabled(false); }
    ~LevelChange() override {
        engine().unload_scene();
        engine().set_time_scale(1.0f);
        Audio::set_paused(false);
    }

    // The level's intro played and its instructions closed: the Robot is the player's.
    void play_through_intro() {
        step_seconds(kIntroSeconds);
        SceneObject* close = find(kInstructionsClose);
        ASSERT_NE(close, nullptr);
        ASSERT_TRUE(scene().system<UiSystem>()->click(*close->get_component<Button>()));
        step();
    }
    glm::vec2 knob_pixel() {
        SceneObject* knob = FindObject::FindInScene(scene(), "joystickRobot");
        EXPECT_NE(knob, nullptr);
        return knob->get_component<ScreenElement>()->pixel_rect(input().screen_size()).center();
    }
    glm::vec3 robot_position() { return find(kRobotPath)->position(); }
};

TEST_F(LevelChange, NextWhileTheStickIsHeldLeavesNoClassWideStateBehind) {
    const auto fresh = per_scene_class_wide_fields();
    load_scene("1");
    play_through_intro();
    const glm::vec2 knob = knob_pixel();
    input().finger_down(0, knob);
    step();
    input().finger_move(0, knob + kPush);
    const glm::vec3 before = robot_position();
    step_seconds(1.0);
    ASSERT_TRUE(joystick::isJoyStickTouched);
    ASSERT_GT(ground_distance(robot_position(), before), 0.5f) << "level 1's stick walks";
    ASSERT_NE(per_scene_class_wide_fields(), fresh) << "level 1 changed no class-wide state";

    General* general = FindObject::FindInScene(scene(), "General")->get_component<General>();
    general->Nextt();
    step();  // the load happens at the end of the frame
    ASSERT_EQ(engine().active_scene_name(), "2");
    EXPECT_EQ(per_scene_class_wide_fields(), fresh);

    // The finger lifts during level 2's intro; once the level plays its stick is free.
    step_seconds(1.0);
    input().finger_up(0, knob + kPush);
    step();
    play_through_intro();
    EXPECT_FALSE(joystick::isJoyStickTouched);
    EXPECT_FALSE(GameOverManager::dead);
    EXPECT_EQ(General::countLeftEnemies, 0);
    EXPECT_FLOAT_EQ(engine().time().time_scale, 1.0f);
    EXPECT_FALSE(Audio::paused()) << "level 2's intro resumes the audio Next left paused";
    const glm::vec3 resting = robot_position();
    step_seconds(1.0);
    EXPECT_LT(ground_distance(robot_position(), resting), 0.01f) << "nobody holds the stick";

    // A new touch takes level 2's stick and walks its Robot; lifting it lets go.
    const glm::vec2 knob2 = knob_pixel();
    input().finger_down(1, knob2);
    step();
    input().finger_move(1, knob2 + kPush);
    step_seconds(1.0);
    EXPECT_TRUE(joystick::isJoyStickTouched);
    EXPECT_GT(ground_distance(robot_position(), resting), 0.5f);
    input().finger_up(1, knob2 + kPush);
    step();
    step();
    EXPECT_FALSE(joystick::isJoyStickTouched);
}

}  // namespace
}  // namespace triform
