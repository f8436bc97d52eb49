// A HUD built from scene and template files: fields, clamping, bindings and layout.
#include <gmock/gmock.h>

#include "platform/content/content_catalog.h"
#include "ui_fixture.h"

namespace triform::ui_test {
namespace {

using testing::HasSubstr;

// Loads the "hud" scene from the test data for every test, so these tests check what the files
// produce instead of objects built in code.
class SceneDataTest : public testing::Test {
  protected:
    // The setup is here and not in a constructor because ASSERT macros return from the function,
    // which a constructor does not allow. A fatal failure here also skips the test body.
    void SetUp() override {
        log::set_console_enabled(false);
        register_test_types();
        std::vector<std::string> errors;
        catalog_ = ContentCatalog::open(TRIFORM_TEST_DATA_DIR "/ui", errors);
        ASSERT_NE(catalog_, nullptr) << testing::PrintToString(errors);
        // Has to come before load_scene_now, which looks the scene up by name in this content. The
        // engine gets a plain pointer; catalog_ keeps the ownership.
        engine_.set_content(catalog_.get());
        install_ui(engine_);
        install_ui(engine_);  // a second install must not double every press
        engine_.set_service<Input>(&input_);
        ASSERT_TRUE(engine_.load_scene_now("hud"));
        // Throws away what loading logged, so that drain_errors() in a test returns only what the
        // test itself caused.
        log::drain_recorded();
    }
    SceneObject& at(const char* path) {
        SceneObject* object = engine_.scene()->find_path(path);
        EXPECT_NE(object, nullptr) << path;
        return *object;
    }
    void frame() {
        input_.begin_frame();
        engine_.step(1.0f / 60.0f);
    }

    // Declared before engine_, which holds a pointer to it, so it is destroyed after the engine.
    Input input_;
    Engine engine_;
    std::unique_ptr<ContentCatalog> catalog_;
};

TEST_F(SceneDataTest, FieldsLoadAndFillIsClamped) {
    Image& health = *at("HUD/Health").get_component<Image>();
    EXPECT_FLOAT_EQ(health.fill_amount(), 1.0f) << "1.7 in the file";
    EXPECT_EQ(health.picture, "ui/bar.png");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(health.color, (Color{1, 0, 0, 1}));
    const Text& label = *at("ShopPanel/Items/RailGun/Label").get_component<Text>();
    EXPECT_EQ(label.text, "Rail Gun");
    EXPECT_EQ(label.alignment, TextAlignment::Center);
    EXPECT_TRUE(label.bold);
    EXPECT_EQ(at("ShopPanel").get_component<Canvas>()->sort_order, 5);
}

TEST_F(SceneDataTest, PauseButtonSitsInTheTopRightCornerAndCallsItsOperation) {
    frame();
    PixelRect rect;
    ASSERT_TRUE(ui_rect_of(at("HUD/Pause"), {1280, 720}, rect));
    // The right edge is 1180 + 80 = 1260 and the top edge 620 + 80 = 700, which leaves 20 pixels
    // to both sides of the 1280 x 720 screen. y grows upwards.
    EXPECT_EQ(rect, (PixelRect{{1180, 620}, {80, 80}}));

    // Down and up are each followed by a frame, so the system sees a press and then a release at
    // the same point.
    input_.finger_down(0, rect.center());
    frame();
    input_.finger_up(0, rect.center());
    frame();
    // Exactly one pause also proves that the second install_ui in SetUp had no effect.
    EXPECT_EQ(at("Shop").get_component<ShopProbe>()->pauses, 1);
    EXPECT_TRUE(drain_errors().empty());
}

TEST_F(SceneDataTest, TemplateOverrideMakesShopItemBuyByName) {
    UiSystem& ui = *engine_.scene()->system<UiSystem>();
    Button& rail = *at("ShopPanel/Items/RailGun").get_component<Button>();
    ASSERT_TRUE(rail.interactable) << "the scene's override wins over the template";
    PixelRect rect;
    ASSERT_TRUE(ui_rect_of(rail.object(), {1280, 720}, rect));
    EXPECT_EQ(rect, (PixelRect{{320, 330}, {200, 60}}));
    // The centre is (420, 360): 320 + 200 / 2 and 330 + 60 / 2. The hit must resolve to the button
    // itself, not to the child drawn over it.
    EXPECT_EQ(ui.button_at(rect.center(), {1280, 720}), &rail) << "through its label";
    ASSERT_TRUE(ui.click(rail));
    EXPECT_THAT(at("ShopPanel/Items/Seller").get_component<ShopProbe>()->bought,
                testing::ElementsAre("Rail Gun"));
}

TEST_F(SceneDataTest, UnknownOperationInDataLogsAndDoesNotCrash) {
    UiSystem& ui = *engine_.scene()->system<UiSystem>();
    Button& broken = *at("HUD/Broken").get_component<Button>();
    // click() reports that the button took the click, not that its binding worked, so it is true
    // even though the operation does not exist.
    EXPECT_TRUE(ui.click(broken));
    EXPECT_TRUE(ui.click(broken));
    const std::vector<std::string> errors = drain_errors();
    // Two clicks but one line: the same broken binding is logged once, not on every press.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("button 'HUD/Broken' onClick[0] ShopProbe.Explode"));
}

// Needs no engine or scene: it writes JSON straight into a Button's onClick through the type
// registry, so it registers the types itself.
TEST(ButtonBindingData, BadBindingsAreReportedWithTheField) {
    register_test_types();
    const FieldInfo* field = TypeRegistry::instance().find("Button")->find_field("onClick");
    ASSERT_NE(field, nullptr);
    // Stands in for a scene's reference lookup: null gives an empty reference, and any other
    // target fails with "dangling reference".
    struct OneObject : RefContext {
        bool resolve(const nlohmann::json& value, ObjectRef& out,
                     std::string& error) const override {
            if (value.is_null()) {
                out = {};
                return true;
            }
            error = "dangling reference";
            return false;
        }
        bool template_exists(std::string_view) const override { return false; }
    } context;
    // Each entry breaks one rule, and the expected text shows that the message names the place,
    // such as "[0]" or "target".
    const std::pair<const char*, const char*> cases[] = {
        {R"({"target": null, "component": "A", "op": "B"})", "expected list"},
        {R"([{"target": null, "op": "B"}])", "[0]: needs \"component\""},
        {R"([{"target": null, "component": "A", "op": "B", "args": 1}])", "unknown key 'args'"},
        {R"([{"target": {"ref": "x"}, "component": "A", "op": "B"}])", "target: dangling"},
        {R"([{"component": "A", "op": "B"}])", "needs \"target\""},
        {R"([7])", "expected {"},
    };
    for (const auto& [text, why] : cases) {
        // A new button and error string for each case, so no text left by an earlier case can
        // satisfy the check.
        Button button;
        std::string error;
        EXPECT_FALSE(field->write(&button, nlohmann::json::parse(text), context, error)) << text;
        EXPECT_THAT(error, HasSubstr(why)) << text;
    }
    // The accepted counterpart: a null target is valid when the key is present, and a numeric arg
    // reads back as the number 2.
    Button button;
    std::string error;
    ASSERT_TRUE(field->write(
        &button,
        nlohmann::json::parse(R"([{"target": null, "component": "A", "op": "B", "arg": 2}])"),
        context, error))
        << error;
    EXPECT_EQ(field->read(&button)[0]["arg"], 2);
}

}  // namespace
}  // namespace triform::ui_test
