/*
 * Feeds JSON to the animation codecs and compares the result, or the exact error text, with what
 * is expected. Good clips go straight through decode and encode; bad ones go through the
 * registered field of a live Animation or Animator component, so the error carries the path from
 * the field down to the value. Small helpers build the JSON, which leaves each case to show the
 * one part that is wrong. A failed write must also leave the component's old value in place.
 */
#include "anim_fixture.h"
#include "platform/core/type_builder.h"

namespace triform {
namespace {

// Writes a field the way the scene loader does and returns the error (empty on success).
template <typename T>
std::string write_field(T& component, const std::string& field, const nlohmann::json& value) {
    // Field writers take a RefContext even when the value holds no object references. This one
    // resolves nothing and knows no template, so a value that did need one could not be written
    // here.
    struct NoRefs : RefContext {
        bool resolve(const nlohmann::json&, ObjectRef&, std::string&) const override {
            return false;
        }
        bool template_exists(std::string_view) const override { return false; }
    } refs;
    // The component type must already be registered, because the field is reached through its
    // TypeInfo and not through the member itself.
    const TypeInfo* type = TypeRegistry::instance().find(typeid(T));
    EXPECT_NE(type, nullptr);
    std::string error;
    type->find_field(field)->write(&component, value, refs, error);
    return error;
}

// The three zeros serve for position, scale and rotation alike, so a test can vary the times and
// leave the values out of it.
nlohmann::json key(float time) {
    return {{"time", time}, {"value", {0, 0, 0}}};
}

// Sets neither length, loop nor speed, so a clip built here relies on the codec accepting their
// absence.
nlohmann::json clip_with(nlohmann::json tracks) {
    return {{"name", "c"}, {"tracks", std::move(tracks)}};
}

using ClipCodecTest = AnimFixture;

TEST_F(ClipCodecTest, ClipRoundTripsAndLengthDefaultsToLastKey) {
    // There is no "length" here on purpose: the last key lies at 0.75, and that is the length
    // expected below.
    const nlohmann::json source = {
        {"name", "open"},
        {"loop", true},
        {"speed", 1.5},
        {"tracks", {{{"path", "a/b"}, {"property", "rotation"}, {"keys", {key(0), key(0.75f)}}}}}};
    const AnimationClip clip = decode<AnimationClip>(source);
    EXPECT_EQ(clip.name, "open");
    EXPECT_FLOAT_EQ(clip.length, 0.75f);
    EXPECT_TRUE(clip.loop);
    EXPECT_FLOAT_EQ(clip.speed, 1.5f);
    ASSERT_EQ(clip.tracks.size(), 1u);
    EXPECT_EQ(clip.tracks[0].path, "a/b");
    EXPECT_EQ(clip.tracks[0].property, TrackProperty::Rotation);

    // Comparing the encoded forms covers whatever the encoder writes, without listing the fields.
    // It needs the first decode checked by hand above, since a value lost in both directions would
    // still compare equal.
    const AnimationClip again = decode<AnimationClip>(FieldCodec<AnimationClip>::encode(clip));
    EXPECT_EQ(FieldCodec<AnimationClip>::encode(again), FieldCodec<AnimationClip>::encode(clip));
    // A given length wins over the keys: 2 is kept although the last key is at 0.75.
    nlohmann::json with_length = source;
    with_length["length"] = 2;
    EXPECT_FLOAT_EQ(decode<AnimationClip>(with_length).length, 2.0f) << "a length is data";
}

// One rejected value for the "clips" field. The error is the whole expected text, path included,
// so a change in wording or in an index fails the case.
struct BadClip {
    const char* what;
    nlohmann::json clips;
    const char* error;
};

class BadClipTest : public AnimFixture, public testing::WithParamInterface<BadClip> {};

TEST_P(BadClipTest, ErrorNamesThePathToTheBadValue) {
    SceneObject& object = create("door");
    Animation& animation = object.add_component<Animation>();
    // Gives the field a known value first, so that the checks after the failed write can tell
    // "left alone" from "cleared" or "half filled".
    animation.clips = {slide("kept", 1.0f, false)};
    const std::string error = write_field(animation, "clips", GetParam().clips);
    EXPECT_EQ(error, GetParam().error) << GetParam().what;
    ASSERT_EQ(animation.clips.size(), 1u) << "a bad value leaves the field as it was";
    EXPECT_EQ(animation.clips[0].name, "kept");
}

// A valid clip with one track and one key. Placed ahead of a bad clip it moves the index in the
// error away from 0, which proves that the index is counted.
const nlohmann::json good = clip_with({{{"property", "position"}, {"keys", {key(0)}}}});

// Paths read from the outside in: with two good clips first, a text time in the second key of the
// third clip gives [2].tracks[0].keys[1].time. When the value itself is not a list the path is
// empty, so that message starts with a colon. 1e39 is a valid double but lies above the largest
// float, about 3.4e38. One-element lists use json::array because braces around a single json value
// can be taken as a copy of it instead of a list.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadClipTest,
    testing::Values(
        BadClip{"key time of the wrong type",
                {good, good,
                 clip_with({{{"property", "scale"},
                             {"keys", {key(0), {{"time", "late"}, {"value", {0, 0, 0}}}}}}})},
                "[2].tracks[0].keys[1].time: expected float, got text"},
        BadClip{"missing key value",
                nlohmann::json::array({clip_with({{{"property", "scale"},
                                                   {"keys", {{{"time", 0}}}}}})}),
                "[0].tracks[0].keys[0].value: missing, expected vector3"},
        BadClip{
            "unknown property",
            nlohmann::json::array({clip_with({{{"property", "colour"}, {"keys", {key(0)}}}})}),
            "[0].tracks[0].property: expected one of position, rotation, scale, got \"colour\""},
        BadClip{"keys out of order",
                nlohmann::json::array({clip_with({{{"property", "scale"},
                                                   {"keys", {key(1), key(0.5f)}}}})}),
                "[0].tracks[0].keys[1].time: keys must be in ascending time"},
        BadClip{"no keys",
                nlohmann::json::array({clip_with({{{"property", "scale"},
                                                   {"keys", nlohmann::json::array()}}})}),
                "[0].tracks[0].keys: expected at least one key"},
        BadClip{"missing name",
                {{{"tracks", nlohmann::json::array()}}},
                "[0].name: missing, expected text"},
        BadClip{"misspelt field", {{{"name", "c"}, {"lenght", 2}}}, "[0].lenght: unknown field"},
        BadClip{"clip not an object",
                {good, 5},
                "[1]: expected an animation clip {\"name\", \"tracks\", ...}, got int"},
        BadClip{"not a list", good, ": expected a list, got object"},
        BadClip{"speed beyond a float",
                {{{"name", "c"}, {"speed", 1e39}}},
                "[0].speed: float out of range: 1e+39"},
        BadClip{
            "key time beyond a float",
            nlohmann::json::array({clip_with(
                {{{"property", "scale"}, {"keys", {{{"time", -1e300}, {"value", {0, 0, 0}}}}}}})}),
            "[0].tracks[0].keys[0].time: float out of range: -1e+300"}));

// The same path rule for the animator's three lists; each write fails, so one component can serve
// them all.
TEST_F(ClipCodecTest, AnimatorDataErrorsNameTheirPlace) {
    SceneObject& object = create("hero");
    Animator& animator = object.add_component<Animator>();
    // The state's clip is decoded as part of the state, so the clip's own error arrives with
    // "[0].clip" in front.
    EXPECT_EQ(write_field(animator, "states",
                          {{{"name", "idle"}, {"clip", {{"name", "i"}, {"speed", "fast"}}}}}),
              "[0].clip.speed: expected float, got text");
    // Two comparisons in one condition, "equals" and "less", are refused as a pair instead of one
    // being picked.
    EXPECT_EQ(
        write_field(animator, "transitions",
                    {{{"from", "a"},
                      {"to", "b"},
                      {"conditions", {{{"parameter", "p"}, {"equals", true}, {"less", 1}}}}}}),
        "[0].conditions[0]: expected exactly one of \"equals\", \"greater\", \"less\"");
    EXPECT_EQ(write_field(animator, "transitions", {{{"from", "a"}, {"to", "b"}}}),
              "[0]: expected conditions or an exitTime (a transition without either never waits)");
    EXPECT_EQ(write_field(animator, "parameters", {{{"name", "p"}, {"type", "int"}}}),
              "[0].type: expected one of bool, float, got \"int\"");
    // The default is checked against the declared type: true would suit a bool parameter, but this
    // one is a float.
    EXPECT_EQ(write_field(animator, "parameters",
                          {{{"name", "p"}, {"type", "float"}, {"default", true}}}),
              "[0].default: expected float, got bool");
}

}  // namespace
}  // namespace triform
