// Behaviour of single drawing calls, checked on the read-back frame.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <array>

#include "gl_test_context.h"
#include "pixel_probe.h"
#include "platform/render/screenshot.h"

namespace triform::render::testing {
namespace {

constexpr glm::vec4 kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec3 kWhite{1.0f};

// Shared base for the drawing tests. GlTest supplies the window and renderer and puts the target
// back to 320x240 before each test.
class DrawTest : public GlTest {
  protected:
    // Run this before drawing quads: it wipes what an earlier test left in the shared framebuffer
    // and begins the overlay with the framebuffer's size, so quad positions can be given in
    // pixels.
    void clear_black() {
        renderer().background.clear_solid({{0, 0}, window().framebuffer_size()}, kBlack);
        renderer().overlay.begin(window().framebuffer_size());
    }
    // The point is truncated to a whole pixel. Quads drawn without a colour are expected to come
    // out white, which is why white marks a covered pixel.
    bool white_at(const Image& frame, glm::vec2 point) {
        return near_color(color_at(frame, static_cast<int>(point.x), static_cast<int>(point.y)),
                          kWhite, 0.05f);
    }
};

struct RadialCase {
    // Fraction of the full circle. Values above 1 are expected to act as a full pie.
    float fill;
    // Which of the pie's quarter centres are filled: top-right, bottom-right, bottom-left,
    // top-left (clockwise from 12 o'clock).
    std::array<bool, 4> quarters;
};

// WithParamInterface is used instead of TestWithParam because DrawTest already derives from
// testing::Test, and a second Test base would be ambiguous.
class RadialFillTest : public DrawTest, public ::testing::WithParamInterface<RadialCase> {};

TEST_P(RadialFillTest, FillsClockwiseFromTheTop) {
    clear_black();
    glm::vec2 low{100.0f, 60.0f};
    glm::vec2 size{120.0f, 120.0f};
    renderer().overlay.draw_quad(
        {.position = low, .size = size, .fill = FillMode::Radial, .fill_amount = GetParam().fill});
    Image frame = read_pixels(window());
    glm::vec2 centre = low + size * 0.5f;
    // Offsets from the pie's centre at (160, 120), listed clockwise with y up. Each lies on a
    // diagonal, in the middle of its quarter, well away from the edges between quarters.
    const std::array<glm::vec2, 4> quarter_centres{glm::vec2(30, 30), glm::vec2(30, -30),
                                                   glm::vec2(-30, -30), glm::vec2(-30, 30)};
    for (std::size_t q = 0; q < 4; ++q) {
        EXPECT_EQ(white_at(frame, centre + quarter_centres[q]), GetParam().quarters[q])
            << "quarter " << q << " at fill " << GetParam().fill;
    }
}

// The probes lie at 1/8, 3/8, 5/8 and 7/8 of a turn, and a quarter counts as filled once the sweep
// has passed its probe. So 0.1 lights none, 0.2 passes 0.125, and 0.7 passes 0.625 but not 0.875.
INSTANTIATE_TEST_SUITE_P(Amounts, RadialFillTest,
                         ::testing::Values(RadialCase{0.0f, {false, false, false, false}},
                                           RadialCase{0.1f, {false, false, false, false}},
                                           RadialCase{0.2f, {true, false, false, false}},
                                           RadialCase{0.5f, {true, true, false, false}},
                                           RadialCase{0.7f, {true, true, true, false}},
                                           RadialCase{1.0f, {true, true, true, true}},
                                           RadialCase{1.7f, {true, true, true, true}}));

// The diagonal probes above would miss a sweep that is some degrees off. These four lie only 5
// pixels from the two edges of the quarter, around the centre (160, 120), and so pin down where
// the fill starts and stops.
TEST_F(DrawTest, RadialFillAtAQuarterCoversOnlyTheTopRight) {
    clear_black();
    renderer().overlay.draw_quad({.position = {100, 60},
                                  .size = {120, 120},
                                  .fill = FillMode::Radial,
                                  .fill_amount = 0.25f});
    Image frame = read_pixels(window());
    EXPECT_TRUE(white_at(frame, {165, 175}));   // just right of 12 o'clock
    EXPECT_TRUE(white_at(frame, {215, 125}));   // just above 3 o'clock
    EXPECT_FALSE(white_at(frame, {215, 115}));  // just below 3 o'clock
    EXPECT_FALSE(white_at(frame, {155, 175}));  // just left of 12 o'clock
}

// The pivot is a fraction of the quad's size, so {0, 0.5} is the point (100, 105). The turned bar
// covers about x 95 to 105 and y 105 to 185, which holds the first probe. A clockwise turn would
// cover y 25 to 105 instead and light the last one.
TEST_F(DrawTest, RotationTurnsAboutThePivotCounterClockwise) {
    clear_black();
    // A wide bar turned 90 degrees about its left end points straight up from there.
    renderer().overlay.draw_quad({.position = {100, 100},
                                  .size = {80, 10},
                                  .rotation_degrees = 90.0f,
                                  .pivot = {0.0f, 0.5f}});
    Image frame = read_pixels(window());
    EXPECT_TRUE(white_at(frame, {100, 170}));
    EXPECT_FALSE(white_at(frame, {150, 105}));  // where it lay before turning
    EXPECT_FALSE(white_at(frame, {100, 50}));   // it turned up, not down
}

TEST_F(DrawTest, TintMultipliesTheTexture) {
    clear_black();
    const Texture& checker = renderer().textures.placeholder();
    // Red is halved while green and blue are kept at full strength. If the tint replaced the texel
    // instead of multiplying it, green would read 1 where 0 is expected.
    renderer().overlay.draw_quad({.position = {0, 0},
                                  .size = {80, 80},
                                  .color = {0.5f, 1.0f, 1.0f, 1.0f},
                                  .texture = &checker});
    Image frame = read_pixels(window());
    // Placeholder texel (0,0) is magenta: tinted red halves, blue stays, green stays zero.
    glm::vec3 texel = color_at(frame, 5, 75);  // top-left corner of the quad = texel row 0
    // The tolerance leaves room for 0.5 being stored in 8 bits, where it becomes 127 or 128 out of
    // 255.
    EXPECT_TRUE(near_color(texel, {0.5f, 0.0f, 1.0f}, 0.03f)) << texel.r << " " << texel.b;
}

TEST_F(DrawTest, SolidClearStaysInsideItsViewport) {
    clear_black();
    CameraSettings right_half;
    // The right half of a 320 pixel wide target starts at x = 160, so the probes at 170 and 150
    // lie 10 pixels on either side of the seam. A clear that ignored the viewport would turn both
    // blue.
    right_half.viewport = {0.5f, 0.0f, 0.5f, 1.0f};
    CameraView camera = compute_camera(right_half, window().framebuffer_size());
    renderer().background.clear_solid(camera.viewport, {0.0f, 0.0f, 1.0f, 1.0f});
    Image frame = read_pixels(window());
    EXPECT_TRUE(near_color(color_at(frame, 170, 120), {0, 0, 1}, 0.01f));
    EXPECT_TRUE(near_color(color_at(frame, 150, 120), {0, 0, 0}, 0.01f));
}

TEST_F(DrawTest, NearerMeshHidesABeamBehindIt) {
    clear_black();
    CameraSettings settings;
    settings.position = {0, 0, 3};
    CameraView camera = compute_camera(settings, window().framebuffer_size());
    renderer().begin_camera(camera);
    std::unique_ptr<GpuMesh> box = GpuMesh::upload(make_box());
    ASSERT_NE(box, nullptr);
    // The box is drawn first and the beam second, so only the depth test can keep the box in
    // front; plain painting order would leave the centre red. Lighting is off so that the colours
    // can be compared within 0.01.
    renderer().meshes.draw(*box, glm::mat4(1.0f), camera.view_projection,
                           {.color = glm::vec4(0, 1, 0, 1), .lit = false});
    // From the camera at z = 3 the beam is 4 units away and the box's front face 2.5. The beam
    // runs from x = -2 to 2, well past the box's half width of 0.5, so it shows at the sides.
    std::array<glm::vec3, 2> behind{glm::vec3(-2, 0, -1), glm::vec3(2, 0, -1)};
    renderer().lines.draw_polyline(behind, 0.1f, {1, 0, 0, 1}, camera);
    Image frame = read_pixels(window());
    EXPECT_TRUE(near_color(color_at(frame, 160, 120), {0, 1, 0}, 0.01f));  // box wins
    EXPECT_TRUE(near_color(color_at(frame, 80, 120), {1, 0, 0}, 0.01f));   // beam beside it
}

// The walls are 2 units from the camera on each side and would be drawn in unlit white. A black
// centre therefore means that the faces were culled, not that they were too dark to see.
TEST_F(DrawTest, BackFacesAreCulledSoTheInsideOfABoxIsNotDrawn) {
    clear_black();
    CameraSettings inside;  // camera at the centre of a large box sees only back faces
    CameraView camera = compute_camera(inside, window().framebuffer_size());
    std::unique_ptr<GpuMesh> box = GpuMesh::upload(make_box(glm::vec3(4.0f)));
    ASSERT_NE(box, nullptr);
    renderer().meshes.draw(*box, glm::mat4(1.0f), camera.view_projection,
                           {.color = glm::vec4(1), .lit = false});
    Image frame = read_pixels(window());
    EXPECT_TRUE(near_color(color_at(frame, 160, 120), {0, 0, 0}, 0.01f));
}

// Each presented frame reports its own draws: two boxes of 12 triangles, then nothing.
TEST_F(DrawTest, AFrameCountsItsDrawCallsAndTriangles) {
    window().present();  // what earlier tests drew belongs to an earlier frame
    CameraView camera = compute_camera(CameraSettings{}, window().framebuffer_size());
    std::unique_ptr<GpuMesh> box = GpuMesh::upload(make_box());
    ASSERT_NE(box, nullptr);
    for (int i = 0; i < 2; ++i) {
        renderer().meshes.draw(*box, glm::mat4(1.0f), camera.view_projection, {});
    }
    // The statistics describe the frame that present() has just closed, so they are read after it
    // and not right after the draws.
    window().present();
    EXPECT_EQ(window().last_frame_stats().draw_calls, 2u);
    EXPECT_EQ(window().last_frame_stats().triangles, 24u);
    // A frame without draws must report zero, which shows that the counters start again at each
    // present and do not add up over the run.
    window().present();
    EXPECT_EQ(window().last_frame_stats().draw_calls, 0u);
    EXPECT_EQ(window().last_frame_stats().triangles, 0u);
}

TEST_F(DrawTest, InconsistentMeshIsRefused) {
    MeshData broken = make_box();
    // Three indices are added so that the count stays a multiple of three. The mesh is then
    // refused for the index 999, which is beyond the box's vertices, and not for a partial
    // triangle.
    broken.indices.push_back(999);
    broken.indices.push_back(0);
    broken.indices.push_back(1);
    EXPECT_EQ(GpuMesh::upload(broken), nullptr);
    // A mesh with no vertices is refused in the same way, with a null result, so callers have one
    // failure to test for.
    EXPECT_EQ(GpuMesh::upload(MeshData{}), nullptr);
}

// The window is shared by the whole process. The small size does not leak into later tests because
// GlTest::SetUp resizes the target again.
TEST_F(DrawTest, OffscreenTargetCanBeResized) {
    window().resize_offscreen({64, 32});
    EXPECT_EQ(window().framebuffer_size(), glm::ivec2(64, 32));
    renderer().background.clear_solid({{0, 0}, {64, 32}}, {1, 1, 0, 1});
    Image frame = read_pixels(window());
    EXPECT_EQ(frame.size, glm::ivec2(64, 32));
    // (63, 31) is the last pixel of a 64x32 image, so both the clear and the read-back must reach
    // the new far corner.
    EXPECT_TRUE(near_color(color_at(frame, 63, 31), {1, 1, 0}, 0.01f));
}

}  // namespace
}  // namespace triform::render::testing
