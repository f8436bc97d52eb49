// Buttons: touches routed through the engine's Input, scripted presses, blocking and
// ordering, bindings by operation name and code listeners.
#include <gmock/gmock.h>

#include "ui_fixture.h"

namespace triform::ui_test {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Drives one button on a canvas and compares the presses, releases and clicks it counted with what
// the input should have caused. Fingers go into input_ and reach the button when frame() runs,
// whereas ui().click, pointer_down and pointer_up press it at once and return whether the press
// was accepted. start() has to come before the first input. The later tests bind the button to a
// component on another object by name, so a press travels through the button's binding lists to an
// operation there, and a binding that cannot run shows up as a logged error.
class ButtonTest : public UiFixture {
  protected:
    ButtonTest() : hud_(make_canvas("HUD")), fire_(make_button("Fire", hud_.object(), kFireRect)) {}

    // Position then size, so Fire covers 100 to 200 on both axes: kOnFire is its centre and
    // kOffFire lies well outside.
    static constexpr glm::vec4 kFireRect{100.0f, 100.0f, 100.0f, 100.0f};
    static constexpr glm::vec2 kOnFire{150.0f, 150.0f};
    static constexpr glm::vec2 kOffFire{400.0f, 400.0f};

    // Members are initialised in declaration order, so hud_ must stay above fire_, whose button is
    // created under hud_.object().
    Canvas& hud_;
    Counted& fire_;
};

// One way for a touch that began on the button to finish; end is not used when cancel is set.
struct TouchCase {
    const char* name;
    glm::vec2 end;
    bool cancel;
    int clicks;
};

TEST_F(ButtonTest, TouchPressesThenReleasesAndClicksOnlyWhenItEndsOnTheButton) {
    start();
    const TouchCase cases[] = {
        {"ends on the button", kOnFire, false, 1},
        {"slides off before lifting", kOffFire, false, 0},
        {"is cancelled", kOnFire, true, 0},
    };
    for (const TouchCase& c : cases) {
        // The cases share one button, so the counts start again from zero each time.
        fire_.downs = fire_.ups = fire_.clicks = 0;
        input_.finger_down(3, kOnFire);
        frame();
        EXPECT_EQ(fire_.downs, 1) << c.name;
        EXPECT_EQ(fire_.ups, 0) << c.name;
        EXPECT_TRUE(fire_.button->pressed()) << c.name;
        if (c.cancel) {
            // A cancel carries no position. The finger is still over the button here, yet the
            // press must finish as a release without a click.
            input_.finger_cancel(3);
        } else {
            // The move gets a frame of its own, so the button sees the finger slide away while
            // still held, before the lift arrives.
            input_.finger_move(3, c.end);
            frame();
            input_.finger_up(3, c.end);
        }
        frame();
        // The release is reported wherever the finger ends, so code that started something on the
        // press can stop it; only the click depends on the end point.
        EXPECT_EQ(fire_.ups, 1) << c.name;
        EXPECT_EQ(fire_.clicks, c.clicks) << c.name;
        EXPECT_FALSE(fire_.button->pressed()) << c.name;
    }
}

// The finger lifts over the button, but a press belongs to what was under it at the start, so not
// even a release is counted.
TEST_F(ButtonTest, TouchThatBeginsOffTheButtonNeverPressesIt) {
    start();
    touch(kOffFire, kOnFire);
    EXPECT_EQ(fire_.downs + fire_.ups + fire_.clicks, 0);
}

TEST_F(ButtonTest, TwoFingersOnTwoButtonsAreIndependent) {
    Counted& jump = make_button("Jump", hud_.object(), {300.0f, 100.0f, 100.0f, 100.0f});
    start();
    // Each finger keeps its own press: lifting finger 2 clicks Jump and must leave finger 1's hold
    // on Fire as it was.
    input_.finger_down(1, kOnFire);
    input_.finger_down(2, {350.0f, 150.0f});
    frame();
    input_.finger_up(2, {350.0f, 150.0f});
    frame();
    EXPECT_EQ(jump.clicks, 1);
    EXPECT_TRUE(fire_.button->pressed()) << "finger 1 still holds fire";
    EXPECT_EQ(fire_.ups, 0);
    input_.finger_up(1, kOnFire);
    frame();
    EXPECT_EQ(fire_.clicks, 1);
}

TEST_F(ButtonTest, FingerLostWithoutAnEndReleasesWithoutClick) {
    start();
    input_.finger_down(3, kOnFire);
    frame();
    input_.release_all();  // the app went to the background
    frame();
    // The second frame shows that the release is not repeated: ups must still be 1 after it.
    frame();
    EXPECT_EQ(fire_.ups, 1);
    EXPECT_EQ(fire_.clicks, 0);
    EXPECT_FALSE(fire_.button->pressed());
}

// Every way a button stops taking input, for touches and for scripted presses alike.
struct BlockCase {
    const char* name;
    void (*block)(Counted&, Canvas&);
};

TEST_F(ButtonTest, IgnoredWhenNotInteractableDisabledInactiveOrCanvasHidden) {
    // The lambdas capture nothing, which lets them convert to the plain function pointer in
    // BlockCase.
    const BlockCase cases[] = {
        {"not interactable", [](Counted& b, Canvas&) { b.button->interactable = false; }},
        {"button disabled", [](Counted& b, Canvas&) { b.button->set_enabled(false); }},
        {"object inactive", [](Counted& b, Canvas&) { b.button->object().set_active(false); }},
        {"canvas disabled", [](Counted&, Canvas& c) { c.set_enabled(false); }},
        {"canvas inactive", [](Counted&, Canvas& c) { c.object().set_active(false); }},
    };
    start();
    for (const BlockCase& c : cases) {
        c.block(fire_, hud_);
        // A blocked touch is dropped silently, while the scripted calls below report the refusal
        // by returning false.
        touch(kOnFire);
        EXPECT_FALSE(ui().click(*fire_.button)) << c.name;
        EXPECT_FALSE(ui().pointer_down(*fire_.button)) << c.name;
        EXPECT_FALSE(ui().pointer_up(*fire_.button)) << c.name;
        EXPECT_EQ(fire_.downs + fire_.ups + fire_.clicks, 0) << c.name;
        // Restore for the next case.
        fire_.button->interactable = true;
        fire_.button->set_enabled(true);
        fire_.button->object().set_active(true);
        hud_.set_enabled(true);
        hud_.object().set_active(true);
        // The touch after restoring proves that the block alone stopped the input, and that no
        // half-finished press was left behind by it.
        touch(kOnFire);
        EXPECT_EQ(fire_.clicks, 1) << c.name << ": restored";
        fire_.downs = fire_.ups = fire_.clicks = 0;
    }
}

TEST_F(ButtonTest, NestedCanvasIsHiddenByADisabledOuterCanvas) {
    // The inner canvas stays enabled throughout, so the first touch can fail only because an
    // ancestor canvas is off.
    Canvas& inner = scene().create_object("Popup", &hud_.object()).add_component<Canvas>();
    Counted& ok = make_button("Ok", inner.object(), {600.0f, 300.0f, 100.0f, 50.0f});
    start();
    hud_.set_enabled(false);
    touch({650.0f, 325.0f});
    EXPECT_EQ(ok.clicks, 0);
    hud_.set_enabled(true);
    touch({650.0f, 325.0f});
    EXPECT_EQ(ok.clicks, 1);
}

TEST_F(ButtonTest, PressGoesOnlyToTheTopmostButton) {
    // A later sibling draws over Fire; a higher-sorted canvas made earlier draws over both.
    Counted& over = make_button("Over", hud_.object(), {150.0f, 150.0f, 100.0f, 100.0f});
    start();
    // Over spans 150 to 250 and Fire 100 to 200, so (160, 160) is on both and (120, 120) is on
    // Fire alone.
    touch({160.0f, 160.0f});
    EXPECT_EQ(over.clicks, 1);
    EXPECT_EQ(fire_.downs, 0);
    touch({120.0f, 120.0f});
    EXPECT_EQ(fire_.clicks, 1);

    over.button->interactable = false;  // on top but dead: the press still stops there
    touch({160.0f, 160.0f});
    EXPECT_EQ(fire_.clicks, 1);
    EXPECT_EQ(over.clicks, 1);
}

TEST_F(ButtonTest, HigherSortOrderCanvasWinsOverHierarchyOrder) {
    Canvas& pause_menu = make_canvas("PauseMenu", 10);
    // Three buttons share one rect, so the canvas order alone decides who gets the touch:
    // PauseMenu at 10, then HUD, then Late at -1.
    Counted& resume = make_button("Resume", pause_menu.object(), kFireRect);
    Canvas& late = make_canvas("Late", -1);  // after HUD in the hierarchy, but below it
    Counted& under = make_button("Under", late.object(), kFireRect);
    start();
    touch(kOnFire);
    EXPECT_EQ(resume.clicks, 1);
    EXPECT_EQ(fire_.clicks + under.clicks, 0);
    // With the top canvas off, the press falls to the next one down and no further.
    pause_menu.set_enabled(false);
    touch(kOnFire);
    EXPECT_EQ(fire_.clicks, 1);
    EXPECT_EQ(under.clicks, 0);
}

TEST_F(ButtonTest, RaycastTargetsBlockButtonsBelowAndChildLabelsPassToTheirButton) {
    SceneObject& label = scene().create_object("Label", &fire_.button->object());
    label.add_component<Text>().text = "FIRE";  // fills the button; raycast target
    // The shade is made after Fire under the same canvas, so it lies on top. It covers 0 to 140,
    // which hides Fire's corner from 100 to 140.
    SceneObject& shade = make_element("Shade", hud_.object(), {0.0f, 0.0f, 140.0f, 140.0f});
    Image& shade_image = shade.add_component<Image>();
    start();

    touch({110.0f, 110.0f});  // under the shade
    EXPECT_EQ(fire_.clicks, 0);
    // The label is what the touch hits first; the press then goes up to the button that is its
    // parent. The shade has no such button, so a touch on it ends there.
    touch({180.0f, 180.0f});  // on the label, clear of the shade
    EXPECT_EQ(fire_.clicks, 1);

    shade_image.raycast_target = false;
    touch({110.0f, 110.0f});
    EXPECT_EQ(fire_.clicks, 2);
    // The flag goes back on before the image is disabled, so this touch tests the disabled
    // component by itself.
    shade_image.raycast_target = true;
    shade_image.set_enabled(false);
    touch({110.0f, 110.0f});
    EXPECT_EQ(fire_.clicks, 3);
}

TEST_F(ButtonTest, ListenersAreAddedAndRemovedById) {
    start();
    std::vector<std::string> calls;
    Button& b = *fire_.button;
    const ListenerId first = b.add_click_listener([&] { calls.push_back("first"); });
    // The lambda holds self by reference and reads it when called, after the assignment below has
    // stored the real id.
    ListenerId self = 0;
    self = b.add_click_listener([&] {
        calls.push_back("once");
        b.remove_click_listener(self);  // removing itself while called
    });
    const ListenerId down = b.add_pointer_down_listener([&] { calls.push_back("down"); });
    ASSERT_TRUE(ui().click(b));
    ASSERT_TRUE(ui().click(b));
    // The second click lacks "once", which removed itself during the first without upsetting the
    // list being run. "down" is missing because a scripted click does not run pointer-down
    // listeners.
    EXPECT_THAT(calls, ElementsAre("first", "once", "first"));

    EXPECT_FALSE(b.remove_click_listener(down)) << "a pointer-down id is not a click listener";
    EXPECT_TRUE(b.remove_click_listener(first));
    EXPECT_FALSE(b.remove_click_listener(first));
    EXPECT_TRUE(b.remove_pointer_down_listener(down));
    calls.clear();
    touch(kOnFire);
    EXPECT_TRUE(calls.empty());
    // Two scripted clicks and one touch make 3.
    EXPECT_EQ(fire_.clicks, 3) << "the fixture's own listener stays";
}

TEST_F(ButtonTest, ScriptedPressAndReleaseTintTheImage) {
    fire_.button->pressed_color = {0.5f, 0.5f, 0.5f, 1.0f};
    start();
    ASSERT_TRUE(ui().pointer_down(*fire_.button));
    EXPECT_TRUE(fire_.button->pressed());
    EXPECT_EQ(fire_.button->state_color(), fire_.button->pressed_color);
    fire_.button->interactable = false;  // e.g. out of ammo while held
    EXPECT_TRUE(ui().pointer_up(*fire_.button)) << "a held press is always released";
    EXPECT_EQ(fire_.ups, 1);
    EXPECT_EQ(fire_.button->state_color(), fire_.button->disabled_color);
    // The same call succeeded a moment ago because a press was held; now the interactable flag
    // decides.
    EXPECT_FALSE(ui().pointer_up(*fire_.button)) << "nothing held, and it ignores input";
}

// ---- bindings by operation name ----

class BindingTest : public ButtonTest {
  protected:
    BindingTest() : shop_(scene().create_object("Shop").add_component<ShopProbe>()) {}

    // The target is stored as a reference and the component and operation as plain names, so a
    // wrong name is noticed at a click and not here. A null arg stands for an operation called
    // without an argument.
    void bind(const char* component, const char* op, nlohmann::json arg = nullptr) {
        ButtonBinding binding;
        binding.target = shop_.object().ref();
        binding.component = component;
        binding.op = op;
        binding.arg = std::move(arg);
        fire_.button->on_click.push_back(std::move(binding));
    }

    ShopProbe& shop_;
};

TEST_F(BindingTest, ClickCallsBoundOperationsByNameWithAndWithoutArgument) {
    bind("ShopProbe", "Pause");
    bind("ShopProbe", "Buy", "Rail Gun");
    bind("ShopProbe", "Give", 25);
    start();
    touch(kOnFire);
    EXPECT_EQ(shop_.pauses, 1);
    EXPECT_THAT(shop_.bought, ElementsAre("Rail Gun"));
    EXPECT_EQ(shop_.given, 25);
    EXPECT_EQ(fire_.clicks, 1) << "listeners run after the bindings";
    EXPECT_TRUE(drain_errors().empty());
}

// A binding that cannot run, with the part of the error text that must explain it.
struct BadBinding {
    const char* component;
    const char* op;
    nlohmann::json arg;
    const char* why;
};

TEST_F(BindingTest, BrokenBindingLogsOneErrorNamingButtonAndBindingAndOthersStillRun) {
    const BadBinding cases[] = {
        {"Shopp", "Pause", nullptr, "has no component 'Shopp'"},
        {"ShopProbe", "Explode", nullptr, "has no operation 'Explode'"},
        {"ShopProbe", "Give", "lots", "does not fit Give(int)"},
    };
    for (const BadBinding& c : cases) {
        // Clearing puts the broken binding back at index 0, the position the expected message
        // names, with the good one after it.
        fire_.button->on_click.clear();
        bind(c.component, c.op, c.arg);
        bind("ShopProbe", "Pause");
        // The scene starts once, in the first case; later cases replace the bindings of a running
        // button.
        if (!scene().started()) {
            start();
        }
        shop_.pauses = 0;
        ASSERT_TRUE(ui().click(*fire_.button));
        ASSERT_TRUE(ui().click(*fire_.button));
        const std::vector<std::string> errors = drain_errors();
        // Two clicks must give one error, yet the good binding runs both times, hence the 2 pauses
        // below.
        ASSERT_EQ(errors.size(), 1u) << c.why << ": once, at first use";
        EXPECT_THAT(errors[0], HasSubstr("button 'HUD/Fire' onClick[0]")) << c.why;
        EXPECT_THAT(errors[0], HasSubstr(std::string(c.component) + "." + c.op)) << c.why;
        EXPECT_THAT(errors[0], HasSubstr(c.why));
        EXPECT_EQ(shop_.pauses, 2) << c.why;
    }
}

TEST_F(BindingTest, DestroyedTargetLogsInsteadOfCalling) {
    bind("ShopProbe", "Pause");
    start();
    // The first click shows that the binding worked, so the later failure comes from the destroyed
    // target. The button still accepts the second click and returns true.
    ASSERT_TRUE(ui().click(*fire_.button));
    EXPECT_EQ(shop_.pauses, 1);
    scene().destroy(shop_.object());
    frame();
    ASSERT_TRUE(ui().click(*fire_.button));
    const std::vector<std::string> errors = drain_errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("destroyed"));
}

TEST_F(BindingTest, PointerDownAndUpBindingsFireOnTheirEvents) {
    ButtonBinding down;
    down.target = shop_.object().ref();
    down.component = "ShopProbe";
    down.op = "Give";
    down.arg = 1;
    // A copy of the down binding that differs in its argument: Give adds up, so 1 and then 10
    // leaves 11 and tells the two events apart.
    ButtonBinding up = down;
    up.arg = 10;
    fire_.button->on_pointer_down.push_back(down);
    fire_.button->on_pointer_up.push_back(up);
    start();
    input_.finger_down(3, kOnFire);
    frame();
    EXPECT_EQ(shop_.given, 1);
    // The finger lifts off the button, and the release binding still has to run.
    input_.finger_up(3, kOffFire);
    frame();
    EXPECT_EQ(shop_.given, 11);
}

}  // namespace
}  // namespace triform::ui_test
