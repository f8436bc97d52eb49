// Level 1's sticks as built from content/: the Robot's and the Submarine's joystick objects
// carry a touch joystick and its mouse twin, and the platform decides which acts. On a
// desktop the mouse held on the Robot's knob and dragged walks the Robot; on a phone and
// headless the touch joystick does, and a punch switches off whichever acts.
#include <gtest/gtest.h>

#include <functional>
#include <glm/geometric.hpp>
#include <string>

#include "game/controls/joystick.h"
#include "game/controls/joystickmouse.h"
#include "game/controls/subjoystick.h"
#include "game/controls/submarinejoystickmouse.h"
#include "game/player/robot_handler.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "support/game_fixture.h"

namespace triform {
namespace {

constexpr double kIntroSeconds = 8.6;
constexpr const char* kRobotPath = "PlayerRig/level/TransformController/Robot";
constexpr const char* kRobotStickPath = "PlayerRig/level/TransformController/Robot/joystickRobot";
constexpr const char* kSubmarineStickPath =
    "PlayerRig/level/TransformController/submarine/joystickSubmarine";
// The Robot's knob rests at (0.12, 0.1767) of a 1280 x 720 screen (pixels from the bottom-left).
constexpr glm::vec2 kKnobPixel{0.12f * 1280.0f, 0.1767f * 720.0f};

class LevelSticksTest : public GameFixture {
  protected:
    LevelSticksTest() { input().set_screen_size({1280, 720}); }
    // Level 1 on `platform`, its instructions closed.
    void play_level_one(RuntimePlatform platform) {
        input().set_platform(platform);
        load_scene("1");
        step_seconds(kIntroSeconds);
        SceneObject* close = find("PlayerRig/level/PanelsCanvas/InstructionsPanel/Box/CloseButton");
        ASSERT_NE(close, nullptr);
        ASSERT_TRUE(scene().system<UiSystem>()->click(*close->get_component<Button>()));
        step();
    }
    template <typename T>
    T& on(const char* path) {
        SceneObject* object = find(path);
        EXPECT_NE(object, nullptr) << path;
        T* component = object != nullptr ? object->get_component<T>() : nullptr;
        EXPECT_NE(component, nullptr) << path;
        return *component;
    }
    // How far the Robot walks in `seconds` while the knob is pushed 40 px up by `push`.
    float walked(const std::function<void(glm::vec2)>& push, double seconds = 1.0) {
        SceneObject* robot = find(kRobotPath);
        const glm::vec3 from = robot->position();
        push(kKnobPixel);
        step();
        push(kKnobPixel + glm::vec2(0.0f, 40.0f));
        step_seconds(seconds);
        const glm::vec3 to = robot->position();
        return glm::length(glm::vec2(to.x - from.x, to.z - from.z));
    }
};

TEST_F(LevelSticksTest, ThePlatformDecidesWhichTwinActs) {
    struct Case {
        RuntimePlatform platform;
        bool mouse_acts;
    };
    const Case cases[] = {
        {RuntimePlatform::Desktop, true},
        {RuntimePlatform::Android, false},
        {RuntimePlatform::IPhone, false},
        {RuntimePlatform::Headless, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(platform_name(c.platform)));
        play_level_one(c.platform);
        EXPECT_EQ(on<joystickmouse>(kRobotStickPath).enabled(), c.mouse_acts);
        EXPECT_EQ(on<joystick>(kRobotStickPath).enabled(), !c.mouse_acts);
        EXPECT_EQ(on<submarinejoystickmouse>(kSubmarineStickPath).enabled(), c.mouse_acts);
        EXPECT_EQ(on<subjoystick>(kSubmarineStickPath).enabled(), !c.mouse_acts);
    }
}

TEST_F(LevelSticksTest, OnADesktopTheMouseWalksTheRobotAndAPunchStopsItForAMoment) {
    play_level_one(RuntimePlatform::Desktop);
    auto& mouse_stick = on<joystickmouse>(kRobotStickPath);
    // A finger alone (no mouse) does not steer the mouse twin.
    bool finger_down = false;
    const float by_finger = walked([&](glm::vec2 at) {
        if (!finger_down) {
            input().finger_down(5, at);
            finger_down = true;
        } else {
            input().finger_move(5, at);
        }
    });
    input().finger_up(5, kKnobPixel);
    step();
    EXPECT_LT(by_finger, 0.01f);

    bool pressed = false;
    const float by_mouse = walked([&](glm::vec2 at) {
        input().mouse_move(at);
        if (!pressed) {
            input().mouse_button_event(0, true);
            pressed = true;
        }
    });
    EXPECT_TRUE(mouse_stick.isJoyStickTouched);
    EXPECT_GT(by_mouse, 5.0f) << "10 units a second at the walk factor";

    // A punch switches the mouse twin off (the touch joystick stays off); the button let go
    // meanwhile lets the knob go once the twin is back, and the Robot stands.
    on<RobotHandler>("PlayerRig/level/RobotHandler").Punch();
    step();
    EXPECT_FALSE(mouse_stick.enabled());
    EXPECT_FALSE(on<joystick>(kRobotStickPath).enabled());
    input().mouse_button_event(0, false);
    step_seconds(3.0);
    ASSERT_TRUE(mouse_stick.enabled());
    EXPECT_FALSE(on<joystick>(kRobotStickPath).enabled());
    EXPECT_FALSE(mouse_stick.isJoyStickTouched);
    const glm::vec3 stood = find(kRobotPath)->position();
    step_seconds(0.5);
    EXPECT_LT(glm::distance(find(kRobotPath)->position(), stood), 0.01f);
}

}  // namespace
}  // namespace triform
