// The draw list handed to the renderer: order, rects, tints, fills, text and the overlay.
#include <gmock/gmock.h>

#include "ui_fixture.h"

namespace triform::ui_test {
namespace {

// Builds small scenes and checks the flat list of commands that ui().build_draw_list makes from
// them for a given screen size. A command is either a picture quad or a text, already in screen
// pixels, and its place in the list is its drawing order, with later ones on top. Some tests
// reduce the list to names to compare order, while others read a single command's fields. The list
// is built afresh from the current scene, so a change to a component shows in the next draw()
// without a frame in between. Overlay commands are different: they are queued through the scene
// and dropped by the next frame.
class DrawListTest : public UiFixture {
  protected:
    std::vector<UiDrawCommand> draw(glm::ivec2 screen = {1280, 720}) {
        std::vector<UiDrawCommand> out;
        ui().build_draw_list(screen, out);
        return out;
    }
    // The picture (quads) or string (texts) of each command, in order.
    static std::vector<std::string> names(const std::vector<UiDrawCommand>& list) {
        std::vector<std::string> out;
        for (const UiDrawCommand& c : list) {
            // The prefix keeps a text from being mistaken for a picture of the same name.
            out.push_back(c.kind == UiDrawKind::Quad ? c.quad.picture : "text:" + c.text.text);
        }
        return out;
    }
    Image& image(SceneObject& object, const char* picture) {
        Image& i = object.add_component<Image>();
        i.picture = picture;
        return i;
    }
};

TEST_F(DrawListTest, CanvasesInSortOrderElementsInHierarchyOrderOverlayLast) {
    Canvas& menu = make_canvas("Menu", 3);
    image(make_element("Back", menu.object(), {0, 0, 10, 10}), "menu_back.png");
    Canvas& hud = make_canvas("HUD", 0);
    SceneObject& bar = make_element("Bar", hud.object(), {0, 0, 10, 10});
    image(bar, "bar.png");
    image(make_element("Inner", bar, {0, 0, 5, 5}), "bar_inner.png");
    image(make_element("Coin", hud.object(), {0, 0, 10, 10}), "coin.png");
    make_element("Hidden", hud.object(), {0, 0, 10, 10}).set_active(false);
    // The element was switched off on the line above, so this lookup also relies on find_child
    // returning inactive children.
    image(*hud.object().find_child("Hidden"), "hidden.png");
    make_element("Count", hud.object(), {0, 0, 50, 20}).add_component<Text>().text = "12";
    Canvas& off = make_canvas("Off", 1);
    image(make_element("Gone", off.object(), {0, 0, 10, 10}), "gone.png");
    off.set_enabled(false);
    // A ScreenElement outside any canvas; although made last, it is expected first, beneath the
    // canvases.
    SceneObject& knob = scene().create_object("Knob");
    knob.add_component<ScreenElement>().picture = "knob.png";
    start();

    // Queued after start() and read before the next frame, which would drop it.
    Overlay::draw_picture(scene(), {{10, 10}, {20, 20}}, "radar.png", Color{});
    // Menu was made first but sorts at 3, so it follows HUD at 0. The inactive element and the
    // disabled canvas leave no command at all.
    EXPECT_THAT(names(draw()),
                testing::ElementsAre("knob.png", "bar.png", "bar_inner.png", "coin.png", "text:12",
                                     "menu_back.png", "radar.png"));
    frame();
    EXPECT_THAT(names(draw()), testing::Not(testing::Contains("radar.png")))
        << "overlay commands last one frame";
}

// A joystick's base sits below its knob in the hierarchy so it goes with the knob's object,
// yet draws beneath the knob.
TEST_F(DrawListTest, LooseElementDrawsOverItsChildrenAndHidesWithThem) {
    SceneObject& knob = scene().create_object("Knob");
    knob.add_component<ScreenElement>().picture = "knob.png";
    scene().create_object("Base", &knob).add_component<ScreenElement>().picture = "base.png";
    scene().create_object("Other").add_component<ScreenElement>().picture = "other.png";
    start();
    // Under a canvas a parent draws before its children, as bar.png does before bar_inner.png;
    // loose elements do the reverse. Other is a separate root and keeps its place after Knob.
    EXPECT_THAT(names(draw()), testing::ElementsAre("base.png", "knob.png", "other.png"));
    knob.set_active(false);
    EXPECT_THAT(names(draw()), testing::ElementsAre("other.png"));
}

TEST_F(DrawListTest, QuadCarriesRectTintFillAndRotation) {
    Canvas& hud = make_canvas("HUD");
    SceneObject& health = make_element("Health", hud.object(), {20, 600, 300, 24});
    Image& bar = image(health, "ui/bar.png");
    bar.color = {1.0f, 0.0f, 0.0f, 1.0f};
    bar.fill_method = FillMethod::Radial360;
    bar.fill_origin = 2;
    bar.set_fill_amount(0.25f);
    health.set_local_euler_angles({0.0f, 0.0f, 30.0f});
    // Moving the pivot keeps the anchored position, so the rect shifts: its top is now at 600, its
    // bottom at 600 - 24 = 576, and 576 times 2 gives the 1152 expected below.
    health.get_component<UiRect>()->pivot = {0.0f, 1.0f};
    Button& button = health.add_component<Button>();
    button.pressed_color = {0.5f, 0.5f, 0.5f, 1.0f};
    start();

    // 2560x1440 is twice the layout's size both ways, so every length doubles whatever the width
    // and height blend.
    const std::vector<UiDrawCommand> list = draw({2560, 1440});  // scale 2
    ASSERT_EQ(list.size(), 1u);
    const UiQuad& q = list[0].quad;
    // The pivot moved to the top-left corner, which now sits at the anchored position.
    EXPECT_EQ(q.rect, (PixelRect{{40, 1152}, {600, 48}}));
    EXPECT_EQ(q.color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(q.fill_method, FillMethod::Radial360);
    EXPECT_EQ(q.fill_origin, 2);
    EXPECT_FLOAT_EQ(q.fill_amount, 0.25f);
    EXPECT_NEAR(q.rotation_degrees, 30.0f, 1e-3);
    EXPECT_EQ(q.pivot, glm::vec2(0.0f, 1.0f));

    ui().pointer_down(button);
    // The tint multiplies each channel: red 1 times 0.5 gives 0.5, and green and blue stay 0.
    EXPECT_EQ(draw()[0].quad.color, (Color{0.5f, 0, 0, 1})) << "colour times the pressed tint";
    // Released before the button is disabled, so the next colour comes from the disabled tint
    // alone, which also halves the alpha.
    ui().pointer_up(button);
    button.interactable = false;
    EXPECT_EQ(draw()[0].quad.color, (Color{0.78f, 0, 0, 0.5f}));
}

TEST_F(DrawListTest, TextScalesWithTheCanvas) {
    Canvas& hud = make_canvas("HUD");
    Text& coins = make_element("Coins", hud.object(), {10, 10, 200, 40}).add_component<Text>();
    coins.text = "Coins: 250";
    coins.font_size = 24.0f;
    coins.alignment = TextAlignment::Right;
    coins.bold = true;
    coins.color = {1, 1, 0, 1};
    start();
    const std::vector<UiDrawCommand> list = draw({2560, 1440});
    ASSERT_EQ(list.size(), 1u);
    ASSERT_EQ(list[0].kind, UiDrawKind::Text);
    const UiText& t = list[0].text;
    EXPECT_EQ(t.text, "Coins: 250");
    EXPECT_EQ(t.rect, (PixelRect{{20, 20}, {400, 80}}));
    // The font size scales with the rect: 24 times 2.
    EXPECT_FLOAT_EQ(t.pixel_size, 48.0f);
    EXPECT_EQ(t.alignment, TextAlignment::Right);
    EXPECT_TRUE(t.bold);
    EXPECT_EQ(t.color, (Color{1, 1, 0, 1}));
}

TEST_F(DrawListTest, OverlayPictureRotatesAboutAScreenPoint) {
    start();
    Overlay::draw_picture(scene(), {{100, 100}, {200, 100}}, "blip.png", Color{0, 1, 0, 1}, 45.0f,
                          {150, 125});
    Overlay::draw_text(scene(), {{0, 0}, {100, 20}}, "N", 16.0f, Color{});
    const std::vector<UiDrawCommand> list = draw();
    // There is no canvas in this scene, so the two overlay commands are the whole list, in the
    // order they were queued.
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].quad.picture, "blip.png");
    EXPECT_FLOAT_EQ(list[0].quad.rotation_degrees, 45.0f);
    EXPECT_EQ(list[0].quad.pivot, glm::vec2(0.25f, 0.25f));
    EXPECT_EQ(list[0].quad.color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(list[1].text.text, "N");
}

TEST(ImageFill, ClampsEveryWayItIsSet) {
    register_test_types();
    const TypeInfo* type = TypeRegistry::instance().find("Image");
    ASSERT_NE(type, nullptr);
    // The value can also arrive through the reflected field, which must clamp just as the setter
    // does.
    const FieldInfo* field = type->find_field("fillAmount");
    ASSERT_NE(field, nullptr);
    // Writing a field needs a context for resolving object references; a float has none, so this
    // one refuses everything.
    struct NoRefs : RefContext {
        bool resolve(const nlohmann::json&, ObjectRef&, std::string&) const override {
            return false;
        }
        bool template_exists(std::string_view) const override { return false; }
    } no_refs;
    const std::pair<float, float> cases[] = {
        {1.7f, 1.0f}, {-0.2f, 0.0f}, {0.4f, 0.4f}, {1.0f, 1.0f}, {std::nanf(""), 0.0f}};
    for (const auto& [set, expected] : cases) {
        Image image;
        image.set_fill_amount(set);
        EXPECT_FLOAT_EQ(image.fill_amount(), expected) << "set_fill_amount(" << set << ")";
        // JSON has no way to write NaN, so that case goes through the setter only, where it must
        // become 0.
        if (!std::isnan(set)) {
            Image reflected;
            std::string error;
            // The write succeeds even for 1.7 and -0.2: a value out of range is clamped, not
            // rejected.
            ASSERT_TRUE(field->write(&reflected, set, no_refs, error)) << error;
            EXPECT_FLOAT_EQ(field->read(&reflected).get<float>(), expected) << "field " << set;
        }
    }
}

}  // namespace
}  // namespace triform::ui_test
