// The AI's small helpers: random ranges with their rounding and scene form, and the child
// lookups patrol routes are walked with.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <string_view>

#include "ai_scene.h"
#include "game/enemies/ai/random_variance_float.h"
#include "game/enemies/ai/sensor.h"
#include "game/enemies/ai/transform_helper.h"
#include "platform/app/random.h"

namespace triform::ai_test {
namespace {

// Checks random ranges and hierarchy lookups on small cases worked out by hand. The range tests
// need no scene: they seed the shared generator and compare draws, or use a range with equal ends,
// whose result is certain, so that rounding can be judged alone. The scene form is decoded into a
// value that is already filled in, which shows both what a missing key keeps and what a failed
// decode leaves untouched. The lookup tests build little trees of objects and query them without
// starting the scene.
TEST(RandomVarianceFloatTest, ASingleValueRangeDrawsNoRandomNumber) {
    Random::seed(42);
    const float first_draw = Random::Range(0.0f, 1.0f);
    // Seeding again rewinds the generator, so the next draw equals first_draw only if the
    // NextValue calls in between took nothing from it.
    Random::seed(42);
    const RandomVarianceFloat fixed(2.5f, 2.5f);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(fixed.NextValue(), 2.5f);
        EXPECT_EQ(fixed.NextValue(1), 2.5f);
    }
    // The generator did not move on.
    EXPECT_EQ(Random::Range(0.0f, 1.0f), first_draw);
}

TEST(RandomVarianceFloatTest, DrawsStayInsideTheRangeEitherWayRound) {
    Random::seed(7);
    const RandomVarianceFloat up(1.0f, 3.0f);
    // Given from high to low on purpose; it must obey the same limits as the other range.
    const RandomVarianceFloat down(3.0f, 1.0f);
    float lowest = 10.0f;
    float highest = -10.0f;
    for (int i = 0; i < 2000; ++i) {
        for (float v : {up.NextValue(), down.NextValue()}) {
            ASSERT_GE(v, 1.0f);
            ASSERT_LE(v, 3.0f);
            lowest = std::min(lowest, v);
            highest = std::max(highest, v);
        }
    }
    // Spread over the whole range, not stuck at one end.
    EXPECT_LT(lowest, 1.05f);
    // Each end band is 0.05 wide out of 2, so an even spread puts about 100 of the 4000 draws in
    // it.
    EXPECT_GT(highest, 2.95f);
}

TEST(RandomVarianceFloatTest, RoundsHalfToEven) {
    struct Case {
        float value;
        int digits;
        float expected;
    };
    // The tied values are exact in binary, so they are true halves. 0.125 to two places is 12.5
    // hundredths and goes to the even 12, while 0.375 is 37.5 and goes to 38.
    const Case cases[] = {
        {2.5f, 0, 2.0f},     {3.5f, 0, 4.0f},    {-2.5f, 0, -2.0f},
        {0.125f, 2, 0.12f},  {0.375f, 2, 0.38f}, {1.0f / 3, 3, 0.333f},
        {2.0f / 3, 1, 0.7f}, {7.25f, 15, 7.25f}, {123.456f, 0, 123.0f},
    };
    for (const Case& c : cases) {
        // With both ends equal the drawn value is known, and only the rounding can change it.
        EXPECT_FLOAT_EQ(RandomVarianceFloat(c.value, c.value).NextValue(c.digits), c.expected)
            << c.value << " to " << c.digits << " places";
    }
}

TEST(RandomVarianceFloatTest, DigitsOutsideTheRangeAreClampedAndLogged) {
    log::set_console_enabled(false);
    // Clears earlier lines so that the count below covers only the two calls in this test.
    log::drain_recorded();
    const RandomVarianceFloat fixed(2.75f, 2.75f);
    // Below 0 rounds to whole numbers, above 15 leaves the float as it is.
    EXPECT_FLOAT_EQ(fixed.NextValue(-1), 3.0f);
    // 16 is treated as 15 places, which is finer than a float of this size can show.
    EXPECT_FLOAT_EQ(fixed.NextValue(16), 2.75f);
    int errors = 0;
    for (const log::Line& line : log::drain_recorded()) {
        if (line.level == log::Level::Error && line.text.find("RandomVarianceFloat") == 0) {
            ++errors;
        }
    }
    // One error for each digit count outside the range.
    EXPECT_EQ(errors, 2);
}

TEST(RandomVarianceFloatTest, SceneFormIsFromAndTo) {
    using Codec = FieldCodec<RandomVarianceFloat>;
    // A range holds no object references, so a context that resolves nothing is enough for
    // decoding it.
    struct NoRefs : RefContext {
        bool resolve(const nlohmann::json&, ObjectRef&, std::string&) const override {
            return false;
        }
        bool template_exists(std::string_view) const override { return false; }
    } no_refs;
    struct Case {
        const char* json;
        bool ok;
        RandomVarianceFloat expected;
        const char* error_part;
    };
    const Case cases[] = {
        {R"({"from": 1.5, "to": 4})", true, {1.5f, 4.0f}, ""},
        {R"({"to": 9})", true, {0.5f, 9.0f}, ""},  // a missing end keeps its value
        {R"({"from": "1"})", false, {}, "from: expected a number"},
        {R"({"form": 1})", false, {}, "unknown key 'form'"},
        {R"([1, 2])", false, {}, "expected {"},
    };
    for (const Case& c : cases) {
        // Filled in afresh for each case with ends that differ from the defaults in the input.
        // That is why {"to": 9} gives 0.5 to 9, and why a partly applied failure would be noticed.
        RandomVarianceFloat value(0.5f, 0.75f);
        std::string error;
        const bool ok = Codec::decode(nlohmann::json::parse(c.json), value, no_refs, error);
        EXPECT_EQ(ok, c.ok) << c.json;
        if (c.ok) {
            EXPECT_EQ(value, c.expected) << c.json;
        } else {
            // Only a part of the message is compared, so the text around it may change freely.
            EXPECT_NE(error.find(c.error_part), std::string::npos) << c.json << ": " << error;
            EXPECT_EQ(value, RandomVarianceFloat(0.5f, 0.75f)) << "left unchanged: " << c.json;
        }
    }
    // The JSON library compares numbers by value, so the encoded floats equal the whole numbers
    // written here.
    EXPECT_EQ(Codec::encode({1.0f, 2.0f}), nlohmann::json::parse(R"({"from": 1, "to": 2})"));
}

class TransformHelperTest : public AiScene {};

TEST_F(TransformHelperTest, IndexOfChildCountsDirectChildrenOnly) {
    SceneObject& route = create("Route");
    SceneObject& a = create("A", &route);
    SceneObject& b = create("B", &route);
    SceneObject& grandchild = create("Deep", &b);
    SceneObject& stranger = create("Stranger");
    EXPECT_EQ(TransformHelper::IndexOfChild(&route, &a), 0);
    EXPECT_EQ(TransformHelper::IndexOfChild(&route, &b), 1);
    // Deep sits under B, yet the answer is -1 and not B's index 1.
    EXPECT_EQ(TransformHelper::IndexOfChild(&route, &grandchild), -1);
    EXPECT_EQ(TransformHelper::IndexOfChild(&route, &stranger), -1);
    EXPECT_EQ(TransformHelper::IndexOfChild(&stranger, &a), -1);  // no children at all
    // A null parent or child is answered like a child that was not found.
    EXPECT_EQ(TransformHelper::IndexOfChild(nullptr, &a), -1);
    EXPECT_EQ(TransformHelper::IndexOfChild(&route, nullptr), -1);
}

TEST_F(TransformHelperTest, NearestChildTakesTheFirstOfATieAndNothingBeyondTheBound) {
    SceneObject& route = create("Route");
    SceneObject& west = create("West", &route);
    west.set_position({-2.0f, 0.0f, 0.0f});
    SceneObject& east = create("East", &route);
    east.set_position({2.0f, 0.0f, 0.0f});
    SceneObject& far = create("Far", &route);
    far.set_position({0.0f, 50.0f, 0.0f});
    // Both West and East are 2 away from the origin, and West wins as the earlier child. From x =
    // 1 the distances are 3 and 1, so East is taken.
    EXPECT_EQ(TransformHelper::FindNearestChild(&route, {0.0f, 0.0f, 0.0f}), &west);
    EXPECT_EQ(TransformHelper::FindNearestChild(&route, {1.0f, 0.0f, 0.0f}), &east);
    // Straight-line distance: height counts.
    EXPECT_EQ(TransformHelper::FindNearestChild(&route, {0.0f, 40.0f, 0.0f}), &far);

    // The nearest child is still almost 200000 away, beyond the search's bound, so there is no
    // result even though the route has children.
    EXPECT_EQ(TransformHelper::FindNearestChild(&route, {200000.0f, 0.0f, 0.0f}), nullptr);
    EXPECT_EQ(TransformHelper::FindNearestChild(&west, {0.0f, 0.0f, 0.0f}), nullptr);
    EXPECT_EQ(TransformHelper::FindNearestChild(nullptr, {0.0f, 0.0f, 0.0f}), nullptr);
}

// Adds nothing to Sensor, so the lookups below also show that asking for the base type finds a
// derived component.
class MarkerSensor : public Sensor {};

TEST_F(TransformHelperTest, ComponentInAnyParentSkipsTheObjectItself) {
    SceneObject& top = create("Top");
    auto& top_sensor = top.add_component<MarkerSensor>();
    SceneObject& middle = create("Middle", &top);
    auto& middle_sensor = middle.add_component<MarkerSensor>();
    SceneObject& bottom = create("Bottom", &middle);
    // Bottom has a sensor of its own so that a search beginning at the object itself would return
    // the wrong one.
    bottom.add_component<MarkerSensor>();
    EXPECT_EQ(TransformHelper::GetComponentInAnyParent<Sensor>(&bottom), &middle_sensor);
    EXPECT_EQ(TransformHelper::GetComponentInAnyParent<Sensor>(&middle), &top_sensor);
    // Top has a sensor but no parent, so the search finds nothing.
    EXPECT_EQ(TransformHelper::GetComponentInAnyParent<Sensor>(&top), nullptr);
    EXPECT_EQ(TransformHelper::GetComponentInAnyParent<Sensor>(nullptr), nullptr);
}

}  // namespace
}  // namespace triform::ai_test
