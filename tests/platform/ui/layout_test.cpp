// Canvas scaling and anchored layout: where elements land on different screens.
#include <cmath>

#include "ui_fixture.h"

namespace triform::ui_test {
namespace {

class LayoutTest : public UiFixture {};

struct ScreenCase {
    glm::ivec2 screen;
    float match;
    float expected_scale;
};

// A 1280x720 layout on a phone, a wide phone and desktop windows.
const ScreenCase kScreens[] = {
    {{1280, 720}, 0.5f, 1.0f},
    {{2400, 1080}, 0.5f, std::sqrt(1.875f * 1.5f)},  // halfway (in log) between 1.875 and 1.5
    {{2400, 1080}, 0.0f, 1.875f},                    // width decides
    {{2400, 1080}, 1.0f, 1.5f},                      // height decides
    {{1024, 768}, 0.5f, std::sqrt(0.8f * (768.0f / 720.0f))},
};

TEST_F(LayoutTest, CanvasScaleBlendsWidthAndHeight) {
    Canvas& canvas = make_canvas("HUD");
    for (const ScreenCase& c : kScreens) {
        canvas.match_width_or_height = c.match;
        EXPECT_NEAR(canvas.scale_for(c.screen), c.expected_scale, 1e-4)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    }
    canvas.reference_resolution = {0.0f, 720.0f};  // broken scene data
    EXPECT_EQ(canvas.scale_for({2400, 1080}), 1.0f);
}

TEST_F(LayoutTest, CornerAnchoredButtonStaysAtItsCornerOnEveryScreen) {
    Canvas& canvas = make_canvas("HUD");
    SceneObject& fire = scene().create_object("Fire", &canvas.object());
    UiRect& layout = fire.add_component<UiRect>();
    layout.anchor_min = layout.anchor_max = layout.pivot = {1.0f, 0.0f};
    layout.anchored_position = {-20.0f, 20.0f};
    layout.size_delta = {100.0f, 80.0f};
    start();
    for (const ScreenCase& c : kScreens) {
        canvas.match_width_or_height = c.match;
        const float s = c.expected_scale;
        PixelRect rect;
        ASSERT_TRUE(ui_rect_of(fire, c.screen, rect));
        const auto where = testing::Message() << c.screen.x << "x" << c.screen.y;
        EXPECT_NEAR(rect.max().x, c.screen.x - 20.0f * s, 1e-3) << where;
        EXPECT_NEAR(rect.min.y, 20.0f * s, 1e-3) << where;
        EXPECT_NEAR(rect.size.x, 100.0f * s, 1e-3) << where;
        EXPECT_NEAR(rect.size.y, 80.0f * s, 1e-3) << where;
    }
}

TEST_F(LayoutTest, StretchedAnchorsPivotAndUnlaidChildren) {
    Canvas& canvas = make_canvas("HUD");
    // A bar across the top edge, 10 reference pixels in from each side, 50 high.
    SceneObject& bar = scene().create_object("Bar", &canvas.object());
    UiRect& bar_layout = bar.add_component<UiRect>();
    bar_layout.anchor_min = {0.0f, 1.0f};
    bar_layout.anchor_max = {1.0f, 1.0f};
    bar_layout.pivot = {0.5f, 1.0f};
    bar_layout.size_delta = {-20.0f, 50.0f};
    // A centred 200x100 panel with a child that has no UiRect and fills it.
    SceneObject& panel = scene().create_object("Panel", &canvas.object());
    panel.add_component<UiRect>().size_delta = {200.0f, 100.0f};
    SceneObject& backdrop = scene().create_object("Backdrop", &panel);
    start();

    PixelRect rect;
    ASSERT_TRUE(ui_rect_of(bar, {1280, 720}, rect));
    EXPECT_EQ(rect, (PixelRect{{10.0f, 670.0f}, {1260.0f, 50.0f}}));
    ASSERT_TRUE(ui_rect_of(bar, {2560, 1440}, rect));  // scale 2
    EXPECT_EQ(rect, (PixelRect{{20.0f, 1340.0f}, {2520.0f, 100.0f}}));

    ASSERT_TRUE(ui_rect_of(backdrop, {1280, 720}, rect));
    EXPECT_EQ(rect, (PixelRect{{540.0f, 310.0f}, {200.0f, 100.0f}}));
    ASSERT_TRUE(ui_rect_of(canvas.object(), {1280, 720}, rect));
    EXPECT_EQ(rect, (PixelRect{{0.0f, 0.0f}, {1280.0f, 720.0f}}));

    SceneObject& loose = scene().create_object("World");
    EXPECT_FALSE(ui_rect_of(loose, {1280, 720}, rect)) << "not under a canvas";
}

TEST_F(LayoutTest, ScreenElementHitTestFollowsItsPosition) {
    SceneObject& knob = scene().create_object("Knob");
    ScreenElement& element = knob.add_component<ScreenElement>();
    element.position = {0.1f, 0.2f};                       // (128, 144) on 1280x720
    element.pixel_inset = {-32.0f, -32.0f, 64.0f, 64.0f};  // a 64x64 knob centred there
    start();

    EXPECT_TRUE(element.hit_test({128.0f, 144.0f}));
    EXPECT_TRUE(element.hit_test({100.0f, 120.0f}));
    EXPECT_FALSE(element.hit_test({128.0f, 180.0f}));  // above
    EXPECT_FALSE(element.hit_test({90.0f, 144.0f}));   // left
    element.position = {0.5f, 0.5f};
    EXPECT_FALSE(element.hit_test({128.0f, 144.0f}));
    EXPECT_TRUE(element.hit_test({640.0f, 360.0f}));

    input_.set_screen_size({2400, 1080});  // normalized position, pixel-sized inset
    EXPECT_TRUE(element.hit_test({1200.0f, 540.0f}));
    PixelRect rect;
    ASSERT_TRUE(ui_rect_of(knob, {2400, 1080}, rect));
    EXPECT_EQ(rect, (PixelRect{{1168.0f, 508.0f}, {64.0f, 64.0f}}));
}

}  // namespace
}  // namespace triform::ui_test
