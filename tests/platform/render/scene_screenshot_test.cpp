// A whole frame of a scene drawn by the SceneRenderer, checked at chosen pixels: the world
// through its camera (handedness, viewports, depth order, what is switched off) and the
// user interface over it. No byte-exact pictures: colours are compared with tolerances.
#include <gtest/gtest.h>

#include "gl_test_context.h"
#include "pixel_probe.h"
#include "platform/content/content_catalog.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/gl_functions.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_module.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/screenshot.h"
#include "platform/ui/ui_module.h"

namespace triform::render::testing {
namespace {

bool greenish(const glm::vec3& c) {
    return c.g > 0.6f && c.g > c.r + 0.3f && c.g > c.b + 0.3f;
}
bool reddish(const glm::vec3& c) {
    return c.r > 0.6f && c.r > c.g + 0.4f && c.r > c.b + 0.4f;
}

class SceneFrameTest : public GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) {
            return;
        }
        register_ui_types();
        register_render_types();
        install_ui(engine_);
        install_render(engine_);
        std::vector<std::string> errors;
        catalog_ = ContentCatalog::open(TRIFORM_TEST_DATA_DIR "/render", errors);
        ASSERT_TRUE(catalog_) << ::testing::PrintToString(errors);
        engine_.set_content(catalog_.get());
        ASSERT_TRUE(engine_.load_scene_now(scene_name())) << log_text();
        engine_.step(1.0f / 60.0f);
        scene_renderer_ = std::make_unique<SceneRenderer>(renderer(), TRIFORM_CONTENT_DIR);
    }

    virtual const char* scene_name() const { return "frame"; }

    std::string log_text() {
        std::string text;
        for (const log::Line& line : log::drain_recorded()) {
            text += line.text + "\n";
        }
        return text;
    }

    Image draw() {
        window().bind_target();
        scene_renderer_->draw(engine_.scene(), kTargetSize);
        return read_pixels(window());
    }

    Scene& scene() { return *engine_.scene(); }
    template <typename T>
    T& component(std::string_view path) {
        SceneObject* object = scene().find_path(path);
        EXPECT_NE(object, nullptr) << path;
        T* found = object->get_component<T>();
        EXPECT_NE(found, nullptr) << path;
        return *found;
    }

    Engine engine_;
    std::unique_ptr<ContentCatalog> catalog_;
    std::unique_ptr<SceneRenderer> scene_renderer_;
};

// The health bar is 200x20 at (10, 10) from the top-left, filled to a quarter.
TEST_F(SceneFrameTest, HealthBarIsGreenOnlyInItsFilledQuarter) {
    Image frame = draw();
    const int bar_y = kTargetSize.y - 20;
    EXPECT_TRUE(greenish(color_at(frame, 20, bar_y)));
    EXPECT_TRUE(greenish(color_at(frame, 55, bar_y)));
    EXPECT_FALSE(greenish(color_at(frame, 70, bar_y)));
    EXPECT_FALSE(greenish(color_at(frame, 180, bar_y)));
}

TEST_F(SceneFrameTest, LitBoxStandsOutFromTheSky) {
    Image frame = draw();
    const glm::vec3 sky = color_at(frame, 160, 230);
    const glm::vec3 box = color_at(frame, 160, 120);
    EXPECT_GT(glm::length(box - sky), 0.25f) << "box and sky look alike";
    // Lit: white times the light is grey to white, not the sky's blue.
    EXPECT_LT(std::abs(box.r - box.b), 0.1f);
}

// The world's +x is on the right of a camera looking along +z, as in the level editor.
TEST_F(SceneFrameTest, WorldRightIsScreenRight) {
    Image frame = draw();
    int red_right = 0;
    int red_left = 0;
    for (int x = 0; x < kTargetSize.x; ++x) {
        if (reddish(color_at(frame, x, 120))) {
            (x > kTargetSize.x / 2 ? red_right : red_left) += 1;
        }
    }
    EXPECT_GT(red_right, 5);
    EXPECT_EQ(red_left, 0);
}

TEST_F(SceneFrameTest, LineIsDrawnBelowTheBox) {
    Image frame = draw();
    // y = -2 at distance 6 with a 60 degree view: about 62 pixels below the centre.
    bool found = false;
    for (int y = 40; y < 80 && !found; ++y) {
        found = greenish(color_at(frame, 60, y));
    }
    EXPECT_TRUE(found);
}

TEST_F(SceneFrameTest, ButtonAndTextAreDrawnInTheirRects) {
    Image frame = draw();
    write_png(frame, test_output_dir() / "frame.png");
    const glm::vec3 button = color_at(frame, 270, 25);  // 80x30 at the bottom-right
    EXPECT_GT(button.b, 0.6f);
    EXPECT_LT(button.r, 0.4f);
    int light = 0;
    int dark = 0;
    for (int y = 12; y < 44; ++y) {
        for (int x = 12; x < 148; ++x) {
            (brightness(color_at(frame, x, y)) > 0.8f ? light : dark) += 1;
        }
    }
    EXPECT_GT(light, 60) << "no text on the panel";
    EXPECT_GT(dark, light) << "the panel behind the text is missing";
}

TEST_F(SceneFrameTest, SwitchedOffThingsAreNotDrawn) {
    component<MeshRenderer>("Box").set_enabled(false);
    scene().find_path("HUD")->set_active(false);
    Image frame = draw();
    // The sky is a vertical gradient: compare with open sky at the same height.
    EXPECT_LT(glm::length(color_at(frame, 160, 120) - color_at(frame, 40, 120)), 0.05f)
        << "the disabled box still shows";
    EXPECT_FALSE(greenish(color_at(frame, 20, kTargetSize.y - 20))) << "hidden canvas drawn";
}

TEST_F(SceneFrameTest, WithoutACameraTheScreenIsDarkAndTheUiStays) {
    scene().find_path("Camera")->set_active(false);
    Image frame = draw();
    EXPECT_TRUE(
        near_color(color_at(frame, 160, 120), glm::vec3(SceneRenderer::kNoCameraColor), 0.02f));
    EXPECT_TRUE(greenish(color_at(frame, 20, kTargetSize.y - 20)));
}

// A second camera on the right half with a higher depth draws over the first there only;
// with a lower depth the full-screen camera covers it.
TEST_F(SceneFrameTest, CamerasDrawInDepthOrderInTheirViewports) {
    for (float depth : {1.0f, -1.0f}) {
        SceneObject& object = scene().create_object("Second");
        Camera& second = object.add_component<Camera>();
        second.rect = {0.5f, 0.0f, 0.5f, 1.0f};
        second.depth = depth;
        second.clear_flags = CameraClear::SolidColor;
        second.background_color = {1.0f, 0.0f, 1.0f, 1.0f};
        object.set_position({0.0f, 50.0f, 0.0f});  // looking away from everything
        Image frame = draw();
        const bool magenta = near_color(color_at(frame, 300, 150), {1, 0, 1}, 0.02f);
        EXPECT_EQ(magenta, depth > 0.0f) << "depth " << depth;
        EXPECT_FALSE(near_color(color_at(frame, 20, 150), {1, 0, 1}, 0.02f)) << "depth " << depth;
        scene().destroy_immediate(object);
    }
}

TEST_F(SceneFrameTest, MainCameraIsTheTaggedOne) {
    EXPECT_EQ(Camera::main(scene()), &component<Camera>("Camera"));
    scene().find_path("Camera")->set_tag("Untagged");
    EXPECT_EQ(Camera::main(scene()), nullptr);
    component<Camera>("Camera").is_main = true;
    EXPECT_EQ(Camera::main(scene()), &component<Camera>("Camera"));
}

// The sun's shadow: the ground where the floating box's shadow falls is darker than open
// ground, and only while shadows are on; the box's own sunlit top is not darkened.
class ShadowFrameTest : public SceneFrameTest {
  protected:
    const char* scene_name() const override { return "shadow"; }
    glm::ivec2 pixel_of(const glm::vec3& world) {
        const CameraView view = component<Camera>("Camera").camera_view(kTargetSize);
        return glm::ivec2(world_to_screen(view, world));
    }
};

TEST_F(ShadowFrameTest, TheBoxShadowsTheGroundWhereTheSunThrowsIt) {
    const glm::vec3 sun = SceneRenderer::default_lighting().direction;
    const glm::vec3 box(0.0f, 2.5f, 0.0f);
    // Where the sun's ray through the box's centre meets the ground.
    const glm::vec3 shade = box + sun * (box.y / -sun.y);
    const glm::ivec2 in_shade = pixel_of(shade);
    const glm::ivec2 open = pixel_of(glm::vec3(-shade.x, 0.0f, -shade.z));
    const glm::ivec2 top = pixel_of(glm::vec3(0.0f, 3.0f, 0.0f));

    Image frame = draw();
    const float shaded = brightness(color_at(frame, in_shade.x, in_shade.y));
    const float lit = brightness(color_at(frame, open.x, open.y));
    EXPECT_LT(shaded, lit - 0.15f) << "no shadow at " << in_shade.x << "," << in_shade.y;
    EXPECT_GT(brightness(color_at(frame, top.x, top.y)), lit) << "the box's top is shaded";

    scene_renderer_->set_shadows(false);
    frame = draw();
    EXPECT_NEAR(brightness(color_at(frame, in_shade.x, in_shade.y)),
                brightness(color_at(frame, open.x, open.y)), 0.03f);
}

// Copies of one shape share a draw call and keep their own places and colours: a row of
// boxes on the ground, red and blue by turns, costs no more calls than the lone box, and each
// shows its colour where it stands.
TEST_F(ShadowFrameTest, CopiesOfAShapeShareOneDrawCallInTheirOwnColours) {
    const auto calls_and_triangles = [&](Image& frame) {
        const gl::DrawCounts before = gl::draw_counts();
        frame = draw();
        const gl::DrawCounts after = gl::draw_counts();
        return std::pair(after.draw_calls - before.draw_calls, after.triangles - before.triangles);
    };
    Image frame;
    const auto [alone_calls, alone_triangles] = calls_and_triangles(frame);
    constexpr int kCopies = 12;
    for (int i = 0; i < kCopies; ++i) {
        SceneObject& object = scene().create_object("Copy" + std::to_string(i));
        object.set_position({-5.0f + 0.9f * static_cast<float>(i), 0.3f, -4.0f});
        MeshRenderer& mesh = object.add_component<MeshRenderer>();
        mesh.size = glm::vec3(0.6f);
        mesh.color = i % 2 == 0 ? Color{0.9f, 0.1f, 0.1f, 1.0f} : Color{0.1f, 0.2f, 0.9f, 1.0f};
    }
    const auto [row_calls, row_triangles] = calls_and_triangles(frame);
    EXPECT_EQ(row_calls, alone_calls);
    EXPECT_EQ(row_triangles, alone_triangles + 2 * kCopies * 12) << "seen and in the sun's map";
    for (int i = 0; i < kCopies; ++i) {
        const glm::ivec2 top = pixel_of({-5.0f + 0.9f * static_cast<float>(i), 0.6f, -4.0f});
        const glm::vec3 c = color_at(frame, top.x, top.y);
        if (i % 2 == 0) {
            EXPECT_GT(c.r, c.b + 0.3f) << "copy " << i << " at " << top.x << "," << top.y;
        } else {
            EXPECT_GT(c.b, c.r + 0.3f) << "copy " << i << " at " << top.x << "," << top.y;
        }
    }
}

}  // namespace
}  // namespace triform::render::testing
