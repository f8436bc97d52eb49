// Canvas scaling and anchored layout: where elements land on different screens.
#include <cmath>

#include "ui_fixture.h"

namespace triform::ui_test {
namespace {

// Checks the arithmetic that turns a layout made for 1280x720 into pixel rects on other screens,
// with y growing upwards. A canvas first derives one scale from the screen, either by blending the
// width and height ratios or by taking the smaller. Anchors, offsets and sizes are then resolved
// down the hierarchy with that scale, inside the safe area where there are insets. Loose
// ScreenElements take another path, from a normalized position and an inset in pixels. Expected
// numbers are worked out by hand from the same rules, so a change to the scaling rules has to be
// carried into them.
class LayoutTest : public UiFixture {};

// match is the weight between the two ratios: 0 takes the width's, 1 the height's, and 0.5 their
// geometric mean. For 2400x1080 these are 1.875, 1.5 and about 1.677.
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
    // A zero width cannot be divided by, so the canvas falls back to a scale of exactly 1, even
    // though the height is usable.
    canvas.reference_resolution = {0.0f, 720.0f};  // broken scene data
    EXPECT_EQ(canvas.scale_for({2400, 1080}), 1.0f);
}

TEST_F(LayoutTest, CornerAnchoredButtonStaysAtItsCornerOnEveryScreen) {
    Canvas& canvas = make_canvas("HUD");
    SceneObject& fire = scene().create_object("Fire", &canvas.object());
    UiRect& layout = fire.add_component<UiRect>();
    // Anchors and pivot all at the bottom-right corner, so the offset is measured from that corner
    // to the element's own.
    layout.anchor_min = layout.anchor_max = layout.pivot = {1.0f, 0.0f};
    layout.anchored_position = {-20.0f, 20.0f};
    layout.size_delta = {100.0f, 80.0f};
    start();
    for (const ScreenCase& c : kScreens) {
        canvas.match_width_or_height = c.match;
        // Both offset and size scale. On 2400x1080 with match 1 the scale is 1.5: the right edge
        // is at 2400 - 30 = 2370 and the size is 150x120.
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
    // Where the anchors are apart, the delta adds to the distance between them: 1280 - 20 = 1260
    // wide. Vertically they coincide, so 50 is the height itself.
    bar_layout.size_delta = {-20.0f, 50.0f};
    // A centred 200x100 panel with a child that has no UiRect and fills it.
    SceneObject& panel = scene().create_object("Panel", &canvas.object());
    panel.add_component<UiRect>().size_delta = {200.0f, 100.0f};
    SceneObject& backdrop = scene().create_object("Backdrop", &panel);
    start();

    PixelRect rect;
    ASSERT_TRUE(ui_rect_of(bar, {1280, 720}, rect));
    // The pivot holds the top edge at 720, so the bottom is at 670; the 20 pixels left over are
    // split evenly, 10 a side.
    EXPECT_EQ(rect, (PixelRect{{10.0f, 670.0f}, {1260.0f, 50.0f}}));
    ASSERT_TRUE(ui_rect_of(bar, {2560, 1440}, rect));  // scale 2
    EXPECT_EQ(rect, (PixelRect{{20.0f, 1340.0f}, {2520.0f, 100.0f}}));

    ASSERT_TRUE(ui_rect_of(backdrop, {1280, 720}, rect));
    // Centred, the panel starts at (1280 - 200) / 2 = 540 and (720 - 100) / 2 = 310, and its child
    // gets the same rect.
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
    // Offset then size, so the knob covers 96 to 160 across and 112 to 176 up. That is why 180 is
    // above it and 90 is to its left.
    element.pixel_inset = {-32.0f, -32.0f, 64.0f, 64.0f};  // a 64x64 knob centred there
    start();

    EXPECT_TRUE(element.hit_test({128.0f, 144.0f}));
    EXPECT_TRUE(element.hit_test({100.0f, 120.0f}));
    EXPECT_FALSE(element.hit_test({128.0f, 180.0f}));  // above
    EXPECT_FALSE(element.hit_test({90.0f, 144.0f}));   // left
    // The hit test works from the current position, so the move counts at once, without a frame.
    element.position = {0.5f, 0.5f};
    EXPECT_FALSE(element.hit_test({128.0f, 144.0f}));
    EXPECT_TRUE(element.hit_test({640.0f, 360.0f}));

    input_.set_screen_size({2400, 1080});  // normalized position, pixel-sized inset
    EXPECT_TRUE(element.hit_test({1200.0f, 540.0f}));
    PixelRect rect;
    ASSERT_TRUE(ui_rect_of(knob, {2400, 1080}, rect));
    // The centre moves to (1200, 540), but with no reference resolution set the size stays 64
    // pixels.
    EXPECT_EQ(rect, (PixelRect{{1168.0f, 508.0f}, {64.0f, 64.0f}}));
}

// Expand: the whole 1280x720 layout always fits, on the smaller of the two ratios.
TEST_F(LayoutTest, ExpandFitsTheReferenceOnEveryScreen) {
    Canvas& canvas = make_canvas("HUD");
    canvas.screen_match_mode = ScreenMatchMode::Expand;
    const struct {
        glm::ivec2 screen;
        float scale;
    } cases[] = {
        {{1280, 720}, 1.0f},  {{2400, 1080}, 1.5f},
        {{1920, 1080}, 1.5f}, {{1334, 750}, 750.0f / 720.0f},
        {{1024, 768}, 0.8f},  {{800, 600}, 0.625f},
        {{640, 360}, 0.5f},
    };
    for (const auto& c : cases) {
        const float s = canvas.scale_for(c.screen);
        EXPECT_NEAR(s, c.scale, 1e-4) << c.screen.x << "x" << c.screen.y;
        // The scaled layout must not spill over either edge; the small allowance is for float
        // rounding.
        EXPECT_LE(1280.0f * s, c.screen.x + 1e-3f) << c.screen.x << "x" << c.screen.y;
        EXPECT_LE(720.0f * s, c.screen.y + 1e-3f) << c.screen.x << "x" << c.screen.y;
    }
    // On a screen with insets, the reference fits the safe area.
    const UiScreen notched({2400, 1080}, {120.0f, 120.0f, 0.0f, 0.0f});
    // The side insets leave 2160x1080, with ratios 1.6875 and 1.5, so the height still decides.
    EXPECT_NEAR(canvas.scale_for(notched), 1.5f, 1e-4);
    const UiScreen narrow({1280, 720}, {40.0f, 40.0f, 0.0f, 0.0f});
    // Here the insets leave 1200x720, so the width decides although the full screen would give a
    // scale of 1.
    EXPECT_NEAR(canvas.scale_for(narrow), 1200.0f / 1280.0f, 1e-4);
}

// Controls lay out in the safe area; a layer over the whole canvas still covers the screen.
TEST_F(LayoutTest, SafeAreaKeepsControlsClearButBackdropsReachTheEdges) {
    Canvas& canvas = make_canvas("HUD");
    canvas.screen_match_mode = ScreenMatchMode::Expand;
    SceneObject& fire = scene().create_object("Fire", &canvas.object());
    UiRect& layout = fire.add_component<UiRect>();
    layout.anchor_min = layout.anchor_max = layout.pivot = {1.0f, 0.0f};
    layout.anchored_position = {-20.0f, 20.0f};
    layout.size_delta = {100.0f, 80.0f};
    SceneObject& dim = scene().create_object("Dim", &canvas.object());
    UiRect& dim_layout = dim.add_component<UiRect>();
    // Anchors at both extremes with no size delta mark a layer that fills its canvas, which is
    // what lets it ignore the insets.
    dim_layout.anchor_min = glm::vec2(0.0f);
    dim_layout.anchor_max = glm::vec2(1.0f);
    dim_layout.size_delta = glm::vec2(0.0f);
    SceneObject& close = make_element("Close", dim, {0.0f, 0.0f, 50.0f, 50.0f});
    SceneObject& group = scene().create_object("Controls", &canvas.object());  // no UiRect
    SceneObject& jump = make_element("Jump", group, {10.0f, 10.0f, 50.0f, 50.0f});
    start();

    // The insets are left, right, bottom and top, so the safe area is 2208x1058 and starts at (96,
    // 22).
    const UiScreen screen({2400, 1080}, {96.0f, 96.0f, 22.0f, 0.0f});
    const float s = 1058.0f / 720.0f;  // the safe height decides
    PixelRect rect;
    ASSERT_TRUE(ui_rect_of(fire, screen, rect));
    EXPECT_NEAR(rect.max().x, 2400.0f - 96.0f - 20.0f * s, 1e-3);
    EXPECT_NEAR(rect.min.y, 22.0f + 20.0f * s, 1e-3);
    ASSERT_TRUE(ui_rect_of(dim, screen, rect));
    EXPECT_EQ(rect, (PixelRect{{0.0f, 0.0f}, {2400.0f, 1080.0f}}));
    ASSERT_TRUE(ui_rect_of(close, screen, rect));
    // Close is a child of the full-screen layer, yet its corner offset is measured from the safe
    // area and not from the screen's corner.
    EXPECT_EQ(rect.min, glm::vec2(96.0f, 22.0f)) << "what lies on a backdrop is kept safe too";
    ASSERT_TRUE(ui_rect_of(jump, screen, rect));
    EXPECT_NEAR(rect.min.x, 96.0f + 10.0f * s, 1e-3) << "a group fills the safe area";
    EXPECT_NEAR(rect.min.y, 22.0f + 10.0f * s, 1e-3);

    // Hit tests and drawing go by the same rects, from the Input's insets.
    input_.set_screen_size({2400, 1080});
    input_.set_safe_area_insets({96.0f, 96.0f, 22.0f, 0.0f});
    std::vector<UiNode> nodes;
    walk_canvas(canvas, current_screen(engine_), nodes);
    // The canvas and its five descendants. The canvas comes first and Fire, its first child,
    // second, which is why index 1 is compared below.
    ASSERT_EQ(nodes.size(), 6u);
    EXPECT_NEAR(nodes[1].rect.max().x, 2400.0f - 96.0f - 20.0f * s, 1e-3);
}

// A knob with a reference resolution keeps its size relative to the HUD, sits in the safe
// area, and maps a touch back to its own units.
TEST_F(LayoutTest, ScaledKnobFollowsTheCanvasScaleAndTheSafeArea) {
    SceneObject& knob = scene().create_object("Knob");
    ScreenElement& element = knob.add_component<ScreenElement>();
    // Setting this makes the knob scale with the screen; without it the inset stays in raw pixels,
    // as in the hit test above.
    element.reference_resolution = {1280.0f, 720.0f};
    element.position = {0.12f, 0.18f};
    element.pixel_inset = {-60.0f, -60.0f, 120.0f, 120.0f};
    start();

    PixelRect rect = element.pixel_rect(UiScreen(1280, 720));
    // 0.12 of 1280 is 153.6 and 0.18 of 720 is 129.6; the inset then starts 60 to the left and
    // below.
    EXPECT_NEAR(rect.min.x, 153.6f - 60.0f, 1e-3) << "the design's sizes at the reference";
    EXPECT_NEAR(rect.min.y, 129.6f - 60.0f, 1e-3);
    EXPECT_EQ(rect.size, glm::vec2(120.0f));
    for (glm::ivec2 size : {glm::ivec2(800, 600), glm::ivec2(640, 360), glm::ivec2(2400, 1080)}) {
        const UiScreen screen(size, typical_phone_insets(size));
        // The same rule as a canvas in Expand mode, so the knob and the HUD shrink and grow
        // together.
        const float s = std::min(screen.safe().size.x / 1280.0f, screen.safe().size.y / 720.0f);
        rect = element.pixel_rect(screen);
        const auto where = testing::Message() << size.x << "x" << size.y;
        EXPECT_NEAR(rect.size.x, 120.0f * s, 1e-3) << where;
        EXPECT_GE(rect.min.x, screen.safe().min.x) << where << ": inside the safe area";
        EXPECT_GE(rect.min.y, screen.safe().min.y) << where;
        // The reverse trip: the rect's centre must map back to the position that produced it,
        // insets included, or a dragged knob would jump.
        const glm::vec2 back = element.normalized(rect.center(), screen);
        EXPECT_NEAR(back.x, 0.12f, 1e-4) << where;
        EXPECT_NEAR(back.y, 0.18f, 1e-4) << where;
    }
    input_.set_screen_size({640, 360});
    // At 640x360 the scale is 0.5, so the knob reaches 30 pixels from its centre at (76.8, 64.8):
    // 29 is a hit and 31 a miss. Unscaled, it would reach 60.
    EXPECT_TRUE(element.hit_test({76.8f + 29.0f, 64.8f}));
    EXPECT_FALSE(element.hit_test({76.8f + 31.0f, 64.8f})) << "the hit area shrinks with it";
}

}  // namespace
}  // namespace triform::ui_test
