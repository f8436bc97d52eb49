// Pinch zoom of the cameras by two fingers: the three behaviours' rules and bounds.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "game/controls/gesture.h"
#include "game/controls/pinch_zoom.h"
#include "game/controls/zoom_in_zoom_out.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/render/camera_component.h"
#include "support/game_fixture.h"

namespace triform {
namespace {

class CameraGestureTest : public GameFixture {
  protected:
    CameraGestureTest() {
        eye = &create("Camera");
        camera = &eye->add_component<Camera>();
        rig = &create("Zoom");
    }

    // Two fingers down at a distance of `gap` pixels, centred at (500, 400).
    void fingers_down(float gap) {
        input().finger_down(0, {500.0f - gap / 2.0f, 400.0f});
        input().finger_down(1, {500.0f + gap / 2.0f, 400.0f});
        step();
    }
    // Both fingers move so that they are `gap` apart.
    void fingers_to(float gap) {
        input().finger_move(0, {500.0f - gap / 2.0f, 400.0f});
        input().finger_move(1, {500.0f + gap / 2.0f, 400.0f});
        step();
    }
    void fingers_up() {
        input().finger_up(0, {0.0f, 0.0f});
        input().finger_up(1, {0.0f, 0.0f});
        step();
        step();
    }

    SceneObject* eye = nullptr;
    Camera* camera = nullptr;
    SceneObject* rig = nullptr;
};

TEST_F(CameraGestureTest, ZoomInZoomOutStepsBySpeedOfFingersAndKeepsSizeWithinTwoToTen) {
    auto& zoom = rig->add_component<ZoomInZoomOut>();
    zoom.mainCamera = camera;
    camera->orthographic = true;
    camera->orthographic_size = 25.0f;  // outside the range: snaps in with no touch at all
    start();
    step();
    EXPECT_FLOAT_EQ(camera->orthographic_size, 10.0f);

    camera->orthographic_size = 5.0f;
    fingers_down(200.0f);
    fingers_to(180.0f);  // closing: each finger moved 10 px, relative motion 20 px
    EXPECT_NEAR(camera->orthographic_size, 5.0f + 20.0f * 0.1f, 1e-4);
    fingers_to(200.0f);  // opening
    EXPECT_NEAR(camera->orthographic_size, 5.0f, 1e-4);
    fingers_to(100.0f);  // a fast close: +10, clamped
    EXPECT_FLOAT_EQ(camera->orthographic_size, 10.0f);
    fingers_to(600.0f);  // a fast open: -50, clamped
    EXPECT_FLOAT_EQ(camera->orthographic_size, 2.0f);

    // Two fingers moving in parallel keep their distance: no step.
    camera->orthographic_size = 5.0f;
    input().finger_move(0, {290.0f, 460.0f});
    input().finger_move(1, {890.0f, 460.0f});
    step();
    EXPECT_FLOAT_EQ(camera->orthographic_size, 5.0f);
}

TEST_F(CameraGestureTest, PinchZoomStartsOnABeganFingerAndZoomsByDistanceTimesSpeedTimesFrame) {
    auto& pinch = rig->add_component<PinchZoom>();
    pinch.cam = eye->ref();
    pinch.zoomspeed = 3.0f;
    camera->orthographic = true;
    camera->orthographic_size = 5.0f;
    start();
    step();

    fingers_down(300.0f);  // the pinch begins: the distance is taken, nothing zooms
    EXPECT_FLOAT_EQ(pinch.prevdistance, 300.0f);
    EXPECT_FLOAT_EQ(camera->orthographic_size, 5.0f);
    fingers_to(240.0f);  // closing by 60 px: size + 60 * 3 / 60
    EXPECT_NEAR(camera->orthographic_size, 8.0f, 1e-4);
    EXPECT_FLOAT_EQ(pinch.prevdistance, 240.0f);

    // Three fingers: nothing, and the stored distance stays for the next pinch.
    input().finger_down(2, {100.0f, 100.0f});
    step();
    input().finger_move(0, {10.0f, 10.0f});
    step();
    EXPECT_NEAR(camera->orthographic_size, 8.0f, 1e-4);
    EXPECT_FLOAT_EQ(pinch.prevdistance, 240.0f);
    input().finger_up(0, {0.0f, 0.0f});
    input().finger_up(1, {0.0f, 0.0f});
    input().finger_up(2, {0.0f, 0.0f});
    step();
    step();

    // A perspective camera moves along its own forward axis: closing fingers move it on.
    camera->orthographic = false;
    const glm::vec3 before = eye->position();
    fingers_down(300.0f);
    fingers_to(240.0f);
    EXPECT_NEAR(eye->position().z - before.z, 3.0f, 1e-4);
    EXPECT_NEAR(camera->orthographic_size, 8.0f, 1e-4);
}

TEST_F(CameraGestureTest, PinchZoomWithSpeedLeftAtZeroNeverZooms) {
    auto& pinch = rig->add_component<PinchZoom>();
    pinch.cam = eye->ref();
    start();
    fingers_down(300.0f);
    fingers_to(100.0f);
    EXPECT_EQ(eye->position(), glm::vec3(0.0f));
}

TEST_F(CameraGestureTest, GestureZoomsByDistanceChangeWithinItsBounds) {
    auto& gesture = rig->add_component<Gesture>();
    gesture.cam = camera;
    camera->field_of_view = 60.0f;
    start();

    struct Case {
        const char* what;
        bool orthographic;
        float start_value;
        float gap_from;
        float gap_to;
        float expected;
    };
    const Case cases[] = {
        {"perspective, closing zooms out", false, 60.0f, 300.0f, 280.0f, 70.0f},
        {"perspective, opening zooms in", false, 60.0f, 280.0f, 300.0f, 50.0f},
        {"perspective, top bound", false, 170.0f, 600.0f, 100.0f, 179.9f},
        {"perspective, stays above no projection", false, 20.0f, 100.0f, 600.0f,
         Gesture::kMinFieldOfView},
        {"orthographic, closing enlarges", true, 5.0f, 300.0f, 290.0f, 10.0f},
        {"orthographic, stays above no projection", true, 5.0f, 100.0f, 600.0f, Gesture::kMinSize},
        {"resting fingers change nothing", false, 60.0f, 300.0f, 300.0f, 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera->orthographic = c.orthographic;
        fingers_down(c.gap_from);
        (c.orthographic ? camera->orthographic_size : camera->field_of_view) = c.start_value;
        fingers_to(c.gap_to);
        EXPECT_NEAR(c.orthographic ? camera->orthographic_size : camera->field_of_view, c.expected,
                    1e-3);
        fingers_up();
    }
}

TEST_F(CameraGestureTest, ASecondButtonDragIsATwoFingerPinchForADesktopPlayer) {
    auto& gesture = rig->add_component<Gesture>();
    gesture.cam = camera;
    gesture.perspectvzoomspeed = 0.1f;
    camera->field_of_view = 60.0f;
    start();
    input().mouse_move({600.0f, 300.0f});
    input().mouse_button_event(1, true);
    step();
    ASSERT_EQ(input().touch_count(), 2);
    EXPECT_EQ(glm::distance(input().touch(0).position, input().touch(1).position),
              2.0f * Input::kPinchHalfGap);
    input().mouse_move({650.0f, 300.0f});  // right: the fingers open by 100 px
    step();
    EXPECT_NEAR(camera->field_of_view, 50.0f, 1e-3);
    input().mouse_move({610.0f, 300.0f});  // left: they close by 80 px
    step();
    EXPECT_NEAR(camera->field_of_view, 58.0f, 1e-3);
    input().mouse_button_event(1, false);
    step();
    step();
    EXPECT_EQ(input().touch_count(), 0);
}

TEST_F(CameraGestureTest, AWheelNotchIsAShortTwoFingerPinchAtTheMouse) {
    auto& gesture = rig->add_component<Gesture>();
    gesture.cam = camera;
    gesture.perspectvzoomspeed = 0.1f;
    camera->field_of_view = 60.0f;
    start();
    input().mouse_move({600.0f, 300.0f});
    input().mouse_wheel(1.0f);  // up: the fingers open, zooming in
    step();
    ASSERT_EQ(input().touch_count(), 2);
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Began);
    EXPECT_EQ(glm::distance(input().touch(0).position, input().touch(1).position),
              2.0f * Input::kPinchHalfGap);
    EXPECT_EQ((input().touch(0).position + input().touch(1).position) * 0.5f,
              glm::vec2(600.0f, 300.0f));
    step();
    EXPECT_NEAR(camera->field_of_view, 60.0f - 2.0f * Input::kWheelPinchPixels * 0.1f, 1e-3);
    step();
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Ended);
    step();
    EXPECT_EQ(input().touch_count(), 0);

    input().mouse_wheel(-2.0f);  // two notches down: they close twice as far
    step();
    step();
    EXPECT_NEAR(camera->field_of_view, 56.0f + 4.0f * Input::kWheelPinchPixels * 0.1f, 1e-3);
    step();
    step();
    EXPECT_EQ(input().touch_count(), 0);

    // While the second button pinches, the wheel leaves its fingers alone.
    input().mouse_button_event(1, true);
    step();
    input().mouse_wheel(3.0f);
    step();
    step();
    EXPECT_NEAR(camera->field_of_view, 64.0f, 1e-3);
    input().mouse_button_event(1, false);
    step();
    step();
    EXPECT_EQ(input().touch_count(), 0);
}

TEST_F(CameraGestureTest, MissingCameraDoesNothingAndCheckNamesTheField) {
    auto& zoom = rig->add_component<ZoomInZoomOut>();
    auto& pinch = rig->add_component<PinchZoom>();
    pinch.cam = rig->ref();  // an object without a camera
    auto& gesture = rig->add_component<Gesture>();
    start();
    fingers_down(300.0f);
    fingers_to(100.0f);  // no crash, nothing to zoom

    std::vector<std::string> problems;
    zoom.check(problems);
    pinch.check(problems);
    gesture.check(problems);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0], "mainCamera: no camera set");
    EXPECT_EQ(problems[1], "cam: object 'Zoom' has no Camera");
    EXPECT_EQ(problems[2], "cam: no camera set");
}

}  // namespace
}  // namespace triform
