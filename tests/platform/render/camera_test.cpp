/*
 * Checks how compute_camera turns camera settings and a target size into matrices and a pixel
 * viewport, mostly by projecting known world points with world_to_screen. Screen x and y come back
 * in target pixels with y growing upwards, and z tells how far ahead of the camera the point lies.
 * A parameterised suite tests pixel_viewport by itself, on rectangles that reach past the target
 * or have no area. No GL context is needed, since the results are plain numbers.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <cmath>

#include "platform/render/camera.h"

namespace triform::render {
namespace {

constexpr glm::ivec2 kTarget{320, 240};

TEST(Camera, LooksDownMinusZFromItsPosition) {
    CameraSettings settings;
    settings.position = {1.0f, 2.0f, 5.0f};
    CameraView camera = compute_camera(settings, kTarget);
    glm::vec3 ahead = world_to_screen(camera, {1.0f, 2.0f, 0.0f});
    EXPECT_NEAR(ahead.x, 160.0f, 1e-3f);
    EXPECT_NEAR(ahead.y, 120.0f, 1e-3f);
    EXPECT_NEAR(ahead.z, 5.0f, 1e-4f);
    // A point behind the camera still projects, so callers must look at the sign of z before they
    // use x and y.
    EXPECT_LT(world_to_screen(camera, {1.0f, 2.0f, 10.0f}).z, 0.0f);  // behind
}

TEST(Camera, RotationTurnsTheViewDirection) {
    CameraSettings settings;
    // A quarter turn about +Y carries the view direction from -Z to -X, which puts (-4, 0, 0) at
    // the centre of the 320x240 image.
    settings.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));  // turn left
    CameraView camera = compute_camera(settings, kTarget);
    glm::vec3 left = world_to_screen(camera, {-4.0f, 0.0f, 0.0f});
    EXPECT_NEAR(left.x, 160.0f, 1e-3f);
    EXPECT_NEAR(left.y, 120.0f, 1e-3f);
    EXPECT_GT(left.z, 0.0f);
    // What was ahead (-Z) is now on the right-hand side.
    EXPECT_GT(world_to_screen(camera, {-4.0f, 0.0f, -1.0f}).x, 160.0f);
}

TEST(Camera, PerspectiveFovIsVerticalAndInDegrees) {
    CameraSettings settings;
    settings.vertical_fov_degrees = 60.0f;
    CameraView camera = compute_camera(settings, kTarget);
    float distance = 7.0f;
    // The field of view spans both halves of the image, so the top edge is at half the angle: 7 *
    // tan(30 degrees) is about 4.04 units up.
    float edge = distance * std::tan(glm::radians(30.0f));
    EXPECT_NEAR(world_to_screen(camera, {0.0f, edge, -distance}).y, 240.0f, 1e-2f);
    // Horizontal reach follows the aspect of the viewport.
    EXPECT_NEAR(world_to_screen(camera, {edge * 320.0f / 240.0f, 0.0f, -distance}).x, 320.0f,
                1e-2f);
}

TEST(Camera, OrthographicSizeIsHalfHeightAtAnyDistance) {
    CameraSettings settings;
    settings.projection = Projection::Orthographic;
    settings.orthographic_half_height = 3.0f;
    CameraView camera = compute_camera(settings, kTarget);
    // Width follows from half height times aspect, 3 * 320 / 240 = 4, so (4, 0) touches the right
    // edge. Distance must not change either result.
    for (float distance : {1.0f, 50.0f, 500.0f}) {
        EXPECT_NEAR(world_to_screen(camera, {0.0f, 3.0f, -distance}).y, 240.0f, 1e-2f);
        EXPECT_NEAR(world_to_screen(camera, {4.0f, 0.0f, -distance}).x, 320.0f, 1e-2f);
    }
}

TEST(Camera, ViewportPlacesAndShapesTheImage) {
    CameraSettings settings;
    settings.viewport = {0.5f, 0.0f, 0.5f, 0.5f};  // bottom-right quarter
    CameraView camera = compute_camera(settings, kTarget);
    EXPECT_EQ(camera.viewport.origin, glm::ivec2(160, 0));
    EXPECT_EQ(camera.viewport.size, glm::ivec2(160, 120));
    // The image centre includes the viewport's origin: 160 + 160 / 2 = 240 across and 0 + 120 / 2
    // = 60 up.
    glm::vec3 ahead = world_to_screen(camera, {0.0f, 0.0f, -3.0f});
    EXPECT_NEAR(ahead.x, 240.0f, 1e-3f);
    EXPECT_NEAR(ahead.y, 60.0f, 1e-3f);
}

TEST(Camera, ExplicitAspectOverridesTheViewportShape) {
    CameraSettings settings;
    settings.aspect = 2.0f;
    CameraView stretched = compute_camera(settings, kTarget);
    // An aspect of zero means that the shape of the viewport decides, here 320 / 240.
    settings.aspect = 0.0f;
    CameraView natural = compute_camera(settings, kTarget);
    glm::vec3 point{1.0f, 0.0f, -3.0f};
    float natural_offset = world_to_screen(natural, point).x - 160.0f;
    float stretched_offset = world_to_screen(stretched, point).x - 160.0f;
    // Horizontal offset is inversely proportional to aspect, so going from 4/3 to 2 shrinks it to
    // about 0.667 of the natural one.
    EXPECT_NEAR(stretched_offset / natural_offset, (320.0f / 240.0f) / 2.0f, 1e-3f);
}

struct ViewportCase {
    glm::vec4 normalized;
    glm::ivec2 origin;
    glm::ivec2 size;
};

class PixelViewportTest : public ::testing::TestWithParam<ViewportCase> {};

TEST_P(PixelViewportTest, ClampsToTheTargetAndKeepsAPixel) {
    PixelRect rect = pixel_viewport(GetParam().normalized, kTarget);
    EXPECT_EQ(rect.origin, GetParam().origin);
    EXPECT_EQ(rect.size, GetParam().size);
}

// The third case spans x from -160 to 160 and keeps only the visible 160 pixels, so clipping must
// shorten the size as well as move the origin. The last case starts at the far corner (320, 240),
// outside the target, and is pulled back to (319, 239) to leave room for one pixel.
INSTANTIATE_TEST_SUITE_P(
    Rects, PixelViewportTest,
    ::testing::Values(ViewportCase{{0, 0, 1, 1}, {0, 0}, {320, 240}},
                      ViewportCase{{0.25f, 0.5f, 0.5f, 0.5f}, {80, 120}, {160, 120}},
                      ViewportCase{{-0.5f, 0.0f, 1.0f, 1.0f}, {0, 0}, {160, 240}},
                      ViewportCase{{0.5f, 0.5f, 2.0f, 2.0f}, {160, 120}, {160, 120}},
                      ViewportCase{{0.3f, 0.3f, 0.0f, 0.0f}, {96, 72}, {1, 1}},
                      ViewportCase{{1.0f, 1.0f, 0.5f, 0.5f}, {319, 239}, {1, 1}}));

TEST(Camera, DegenerateLensValuesStillGiveFiniteMatrices) {
    CameraSettings settings;
    settings.vertical_fov_degrees = 0.0f;
    settings.near_plane = 0.0f;
    settings.far_plane = -1.0f;
    settings.rotation = glm::quat(0.0f, 0.0f, 0.0f, 2.0f);  // not normalized
    // The zero target size would make the aspect 0 / 0, on top of a zero field of view, a zero
    // near plane and a far plane behind it. One unguarded division would spread NaN or infinity
    // through the matrix, so every element is checked.
    CameraView camera = compute_camera(settings, {0, 0});
    for (int c = 0; c < 4; ++c) {
        for (int r = 0; r < 4; ++r) {
            EXPECT_TRUE(std::isfinite(camera.view_projection[c][r]));
        }
    }
}

}  // namespace
}  // namespace triform::render
