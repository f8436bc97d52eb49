// One frame with every kind of drawing, read back and checked at chosen pixels.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <array>

#include "gl_test_context.h"
#include "pixel_probe.h"
#include "platform/render/screenshot.h"

namespace triform::render::testing {
namespace {

constexpr glm::vec3 kBarFilled{0.1f, 0.85f, 0.2f};
constexpr glm::vec3 kBarEmpty{0.15f, 0.15f, 0.15f};
constexpr glm::vec2 kBarPosition{20.0f, 200.0f};
constexpr glm::vec2 kBarSize{120.0f, 16.0f};
constexpr glm::vec2 kLabelAnchor{160.0f, 20.0f};
constexpr float kLabelSize = 24.0f;
constexpr const char* kLabel = "TRIFORM 42";

class RenderSmokeTest : public GlTest {
  protected:
    void draw_frame() {
        Renderer& r = renderer();
        ASSERT_TRUE(r.ready());
        CameraSettings settings;
        settings.position = {0.0f, 0.0f, 3.0f};
        camera_ = compute_camera(settings, window().framebuffer_size());

        window().bind_target();
        r.background.draw_sky(camera_.viewport, sky_);
        r.begin_camera(camera_);

        // Light travels right to left, so the box's right-hand face is lit and its left is not.
        Lighting lighting;
        lighting.direction = glm::normalize(glm::vec3(-1.0f, -0.3f, -0.2f));
        lighting.ambient = glm::vec3(0.2f);
        r.meshes.set_lighting(lighting);
        std::unique_ptr<GpuMesh> box = GpuMesh::upload(make_box(glm::vec3(1.2f)));
        ASSERT_NE(box, nullptr);
        glm::mat4 model = glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), glm::vec3(0, 1, 0));
        r.meshes.draw(*box, model, camera_.view_projection, {glm::vec4(0.6f, 0.6f, 0.7f, 1.0f)});

        std::array<glm::vec3, 2> beam{glm::vec3(-1.5f, -0.9f, 0.0f), glm::vec3(1.5f, -0.9f, 0.0f)};
        r.lines.draw_polyline(beam, 0.08f, glm::vec4(1.0f, 0.0f, 0.0f, 1.0f), camera_);

        r.overlay.begin(window().framebuffer_size());
        r.overlay.draw_quad(
            {.position = kBarPosition, .size = kBarSize, .color = glm::vec4(kBarEmpty, 1.0f)});
        r.overlay.draw_quad({.position = kBarPosition,
                             .size = kBarSize,
                             .color = glm::vec4(kBarFilled, 1.0f),
                             .fill = FillMode::Horizontal,
                             .fill_amount = 0.25f});
        r.draw_text(kLabel, kLabelAnchor, kLabelSize, glm::vec4(1.0f), TextAlign::Center);
        frame_ = read_pixels(window());
        window().present();
    }

    SkyGradient sky_;
    CameraView camera_;
    Image frame_;
};

TEST_F(RenderSmokeTest, FrameShowsSkyBoxBeamBarAndLabel) {
    draw_frame();
    ASSERT_EQ(frame_.size, kTargetSize);

    // Sky: horizon colour at the bottom, top colour at the top.
    EXPECT_TRUE(near_color(color_at(frame_, 300, 239), glm::vec3(sky_.top), 0.03f));
    EXPECT_TRUE(near_color(color_at(frame_, 300, 0), glm::vec3(sky_.horizon), 0.03f));

    // Box: covers the centre, and its lit right face is brighter than its shadowed left face.
    glm::vec3 centre = color_at(frame_, 160, 120);
    glm::vec3 sky_same_row = color_at(frame_, 300, 120);
    EXPECT_GT(glm::length(centre - sky_same_row), 0.2f);
    glm::ivec2 box_centre = glm::ivec2(world_to_screen(camera_, glm::vec3(0.0f)));
    EXPECT_NEAR(box_centre.x, 160, 1);
    float lit = brightness(color_at(frame_, 185, 120));
    float shadowed = brightness(color_at(frame_, 135, 120));
    EXPECT_GT(lit, shadowed + 0.2f);
    EXPECT_NEAR(shadowed, 0.2f * 0.63f, 0.05f);  // ambient only

    // Beam: red where the line projects, sky just above it.
    glm::ivec2 beam = glm::ivec2(world_to_screen(camera_, glm::vec3(-1.0f, -0.9f, 0.0f)));
    EXPECT_TRUE(near_color(color_at(frame_, beam.x, beam.y), {1.0f, 0.0f, 0.0f}, 0.05f));
    EXPECT_FALSE(near_color(color_at(frame_, beam.x, beam.y + 8), {1.0f, 0.0f, 0.0f}, 0.3f));

    // Health bar at a quarter: green up to x = 50, dark after.
    int bar_y = static_cast<int>(kBarPosition.y + kBarSize.y * 0.5f);
    EXPECT_TRUE(near_color(color_at(frame_, 25, bar_y), kBarFilled, 0.03f));
    EXPECT_TRUE(near_color(color_at(frame_, 47, bar_y), kBarFilled, 0.03f));
    EXPECT_TRUE(near_color(color_at(frame_, 53, bar_y), kBarEmpty, 0.03f));
    EXPECT_TRUE(near_color(color_at(frame_, 135, bar_y), kBarEmpty, 0.03f));
    EXPECT_FALSE(near_color(color_at(frame_, 145, bar_y), kBarEmpty, 0.1f));  // past the bar

    // Label: white pixels inside its measured box, centred on the anchor, none outside.
    float width = renderer().font->measure(kLabel, kLabelSize);
    int white_inside = 0;
    int white_left = 0;
    int white_right = 0;
    for (int y = 15; y < 45; ++y) {
        for (int x = 0; x < 320; ++x) {
            if (brightness(color_at(frame_, x, y)) < 0.97f) {
                continue;
            }
            float from_anchor = static_cast<float>(x) - kLabelAnchor.x;
            if (from_anchor < -width * 0.5f - 2.0f) {
                ++white_left;
            } else if (from_anchor > width * 0.5f + 2.0f) {
                ++white_right;
            } else {
                ++white_inside;
            }
        }
    }
    EXPECT_GT(white_inside, 100);
    EXPECT_EQ(white_left, 0);
    EXPECT_EQ(white_right, 0);
}

TEST_F(RenderSmokeTest, ScreenshotWritesADecodablePng) {
    draw_frame();
    std::filesystem::path path = test_output_dir() / "render_smoke.png";
    ASSERT_TRUE(save_screenshot(window(), path));
    std::string error;
    std::optional<Image> decoded = load_image(path, error);
    ASSERT_TRUE(decoded) << error;
    EXPECT_EQ(decoded->size, kTargetSize);
    EXPECT_EQ(decoded->pixel(30, 30), frame_.pixel(30, 30));  // the bar: row order kept
    EXPECT_EQ(decoded->pixel(30, 30).a, 255);
    if (const char* keep = std::getenv("TRIFORM_RENDER_SMOKE_PNG")) {
        std::filesystem::copy_file(path, keep, std::filesystem::copy_options::overwrite_existing);
    }
}

}  // namespace
}  // namespace triform::render::testing
