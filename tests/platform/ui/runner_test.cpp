// The runner's user-interface actions and queries, run through real scripts.
#include <gmock/gmock.h>

#include <sstream>

#include "platform/runner/sim_runner.h"
#include "platform/store/memory_store.h"
#include "ui_fixture.h"

namespace triform::ui_test {
namespace {

using nlohmann::json;
using testing::HasSubstr;

// Each test hands a JSON script to run() and then checks three things: the lines the runner
// printed, the event counters in buy_ and the purchases recorded by shop_. The constructor has
// already started the scene, so a script acts on live objects.
class RunnerTest : public UiFixture {
  protected:
    RunnerTest()
        : hud_(make_canvas("HUD")),
          buy_(make_button("Buy", hud_.object(), {100, 100, 200, 60})),
          shop_(scene().create_object("Shop").add_component<ShopProbe>()) {
        SceneObject& bar = make_element("Health", hud_.object(), {0, 680, 300, 20});
        bar.add_component<Image>();
        make_element("Coins", hud_.object(), {1000, 680, 200, 30}).add_component<Text>().text = "7";
        // The binding names its component and operation as strings, so a click on Buy ends in
        // ShopProbe::buy with "Rail Gun" as the item.
        ButtonBinding binding;
        binding.target = shop_.object().ref();
        binding.component = "ShopProbe";
        binding.op = "Buy";
        binding.arg = "Rail Gun";
        buy_.button->on_click.push_back(binding);
        start();
    }

    // Runs a script; returns the exit code and keeps the printed lines.
    int run(const json& script) {
        // Every call gets a new runner and output, but engine, input and store are the fixture's.
        // What one script changes is still there for the next run() in the same test.
        std::ostringstream out;
        SimRunner runner(engine_, input_, store_, out);
        const int code = runner.run(script);
        lines_.clear();
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) {
            // Each printed line has to be a complete JSON value: parse throws on anything else,
            // which fails the test.
            lines_.push_back(json::parse(line));
        }
        return code;
    }
    // `line` counts the printed lines and `index` follows the order of the query's "get" list.
    // at() throws when either is out of range.
    json query_value(std::size_t line, std::size_t index) {
        return lines_.at(line)["results"].at(index)["value"];
    }

    // Declared before buy_ because members initialise in this order and buy_ is built under
    // hud_.object().
    Canvas& hud_;
    Counted& buy_;
    ShopProbe& shop_;
    MemoryStore store_;
    std::vector<json> lines_;
};

TEST_F(RunnerTest, SetClampsFillAndQueriesReadTheUi) {
    ASSERT_EQ(run(json::parse(R"({"actions": [
        {"at": 0, "do": "set", "path": "HUD/Health", "component": "Image",
         "field": "fillAmount", "value": 1.7},
        {"at": 0, "do": "query", "get": [{"fill": "HUD/Health"}]},
        {"at": 0.1, "do": "set", "path": "HUD/Health", "component": "Image",
         "field": "fillAmount", "value": -0.2},
        {"at": 0.1, "do": "query", "get": [{"fill": "HUD/Health"}, {"text": "HUD/Coins"},
                                           {"interactable": "HUD/Buy"},
                                           {"button_rect": "HUD/Buy"}]}
    ]})")),
              0);
    // Four actions give two lines: a query prints one, a successful set prints none.
    ASSERT_EQ(lines_.size(), 2u);
    EXPECT_EQ(query_value(0, 0), 1.0);
    EXPECT_EQ(query_value(1, 0), 0.0);
    EXPECT_EQ(query_value(1, 1), "7");
    EXPECT_EQ(query_value(1, 2), true);
    EXPECT_EQ(query_value(1, 3), json({100, 100, 200, 60}));
}

TEST_F(RunnerTest, ClickCallsTheBindingAndIgnoredButtonsAreNoError) {
    ASSERT_EQ(run(json::parse(R"({"actions": [
        {"at": 0, "do": "click", "path": "HUD/Buy"},
        {"at": 0, "do": "set", "path": "HUD/Buy", "component": "Button",
         "field": "interactable", "value": false},
        {"at": 0.1, "do": "click", "path": "HUD/Buy"},
        {"at": 0.1, "do": "pointer_down", "path": "HUD/Buy"},
        {"at": 0.1, "do": "pointer_up", "path": "HUD/Buy"}
    ]})")),
              0);
    // Two clicks, one purchase: the second came after interactable was set to false, and the exit
    // code is still 0.
    EXPECT_THAT(shop_.bought, testing::ElementsAre("Rail Gun"));
    // Zero also shows that the first, accepted click raised no down or up event.
    EXPECT_EQ(buy_.downs + buy_.ups, 0);
}

TEST_F(RunnerTest, PointerDownHoldsUntilPointerUp) {
    ASSERT_EQ(run(json::parse(R"({"until": 0.2, "actions": [
        {"at": 0, "do": "pointer_down", "path": "HUD/Buy"},
        {"at": 0.1, "do": "pointer_up", "path": "HUD/Buy"}
    ]})")),
              0);
    EXPECT_EQ(buy_.downs, 1);
    EXPECT_EQ(buy_.ups, 1);
    // A scripted down and up call their own listeners only; they do not add up to a click.
    EXPECT_EQ(buy_.clicks, 0);
    EXPECT_FALSE(buy_.button->pressed());
}

TEST_F(RunnerTest, TapIsARealTouchOverTwoFrames) {
    // (200, 130) is the centre of Buy: 100 + 200 / 2 and 100 + 60 / 2. (600, 600) lies outside it,
    // so only the first tap counts. Ending at 0.1 leaves time for the second finger to lift.
    ASSERT_EQ(run(json::parse(R"({"until": 0.1, "actions": [
        {"at": 0, "do": "tap", "x": 200, "y": 130},
        {"at": 0.05, "do": "tap", "x": 600, "y": 600}
    ]})")),
              0);
    EXPECT_EQ(buy_.downs, 1);
    EXPECT_EQ(buy_.clicks, 1);
    EXPECT_THAT(shop_.bought, testing::ElementsAre("Rail Gun"));
    EXPECT_EQ(input_.touch_count(), 0) << "the tap's finger is lifted";
}

TEST_F(RunnerTest, BadActionsAndQueriesNameTheProblem) {
    // Pairs an action with a part of the error it must cause. Shop exists but stands at the
    // scene's root, so it has no canvas to measure a rect against.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"do": "click", "path": "HUD/Coins"})", "'HUD/Coins' has no Button"},
        {R"({"do": "click", "path": "HUD/Nope"})", "no object at path 'HUD/Nope'"},
        {R"({"do": "tap", "x": 5})", "needs \"y\""},
        {R"({"do": "query", "get": [{"fill": "HUD/Buy/x"}]})", "no object"},
        {R"({"do": "query", "get": [{"text": "HUD/Buy"}]})", "has no Text"},
        {R"({"do": "query", "get": [{"button_rect": "Shop"}]})", "not under a Canvas"},
    };
    for (const auto& [action, why] : cases) {
        json script = {{"actions", json::array({json::parse(action)})}};
        EXPECT_EQ(run(script), 2) << action;
        // Stops here if nothing was printed, since back() on an empty vector is undefined.
        ASSERT_FALSE(lines_.empty()) << action;
        EXPECT_THAT(lines_.back()["error"].get<std::string>(), HasSubstr(why)) << action;
    }
}

}  // namespace
}  // namespace triform::ui_test
