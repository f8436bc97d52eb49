/*
 * Converts animator states, parameters, conditions and transitions to and from JSON. Each decode
 * fills a local value and moves it into `out` only after its checks pass, so a failed decode
 * leaves `out` as it was. Errors worded here start either with "expected", for the whole item, or
 * with a member name, and the enclosing decoder uses that to join them into a path. Names are not
 * matched against each other, because a codec sees one item at a time.
 */
#include "platform/anim/animator_data.h"

namespace triform {

namespace {

// The leading "expected" matters: decode_list then joins with ": ", so a bad third item reads
// "[2]: expected a state ..." instead of looking like a member path.
std::string expected_object(const char* what, const nlohmann::json& j) {
    return std::string("expected ") + what + ", got " + anim_codec::describe(j);
}

}  // namespace

nlohmann::json FieldCodec<AnimatorState>::encode(const AnimatorState& state) {
    // "loop" is written even when it equals the clip's own, so reading it back does not depend on
    // the clip's setting.
    return {{"name", state.name},
            {"clip", FieldCodec<AnimationClip>::encode(state.clip)},
            {"loop", state.loop}};
}

bool FieldCodec<AnimatorState>::decode(const nlohmann::json& j, AnimatorState& out,
                                       const RefContext& context, std::string& error) {
    if (!j.is_object()) {
        error = expected_object("a state {\"name\", \"clip\", \"loop\"}", j);
        return false;
    }
    AnimatorState state;
    if (!anim_codec::only_known_keys(j, {"name", "clip", "loop"}, error) ||
        !anim_codec::read_member(j, "name", state.name, true, error)) {
        return false;
    }
    // A state called "Any" could not be told from the wildcard that transitions use as their
    // from-state.
    if (state.name.empty() || state.name == any_state) {
        error = "name: must be non-empty and not \"Any\"";
        return false;
    }
    if (!j.contains("clip")) {
        error = "clip: missing, expected an animation clip";
        return false;
    }
    // The clip is decoded directly because read_member would replace `context` with one that
    // refuses references. Its error is joined by the same rule as list items: "expected ..."
    // becomes "clip: expected ...", while "tracks[0]..." becomes "clip.tracks[0]...".
    std::string clip_error;
    if (!FieldCodec<AnimationClip>::decode(j["clip"], state.clip, context, clip_error)) {
        error =
            "clip" + std::string(clip_error.rfind("expected", 0) == 0 ? ": " : ".") + clip_error;
        return false;
    }
    // Must follow the clip's decoding and precede the optional read, which leaves its target
    // untouched when the key is absent. A looping clip without "loop" gives true; an explicit
    // false overrides it.
    state.loop = state.clip.loop;
    if (!anim_codec::read_member(j, "loop", state.loop, false, error)) {
        return false;
    }
    out = std::move(state);
    return true;
}

nlohmann::json FieldCodec<AnimatorParameter>::encode(const AnimatorParameter& parameter) {
    nlohmann::json out = {{"name", parameter.name},
                          {"type", FieldCodec<ParameterType>::encode(parameter.type)}};
    // Only the default that matches the type is written; a value held in the other field is lost
    // on saving.
    if (parameter.type == ParameterType::Bool) {
        out["default"] = parameter.default_bool;
    } else {
        out["default"] = parameter.default_float;
    }
    return out;
}

bool FieldCodec<AnimatorParameter>::decode(const nlohmann::json& j, AnimatorParameter& out,
                                           const RefContext&, std::string& error) {
    if (!j.is_object()) {
        error = expected_object("a parameter {\"name\", \"type\", \"default\"}", j);
        return false;
    }
    AnimatorParameter parameter;
    if (!anim_codec::only_known_keys(j, {"name", "type", "default"}, error) ||
        !anim_codec::read_member(j, "name", parameter.name, true, error) ||
        !anim_codec::read_member(j, "type", parameter.type, true, error)) {
        return false;
    }
    if (parameter.name.empty()) {
        error = "name: must not be empty";
        return false;
    }
    // The type has to be read first, since it picks the field and codec for "default". Without
    // that key the parameter starts at false or 0.
    const bool ok =
        parameter.type == ParameterType::Bool
            ? anim_codec::read_member(j, "default", parameter.default_bool, false, error)
            : anim_codec::read_member(j, "default", parameter.default_float, false, error);
    if (!ok) {
        return false;
    }
    out = std::move(parameter);
    return true;
}

nlohmann::json FieldCodec<AnimatorCondition>::encode(const AnimatorCondition& condition) {
    nlohmann::json out = {{"parameter", condition.parameter}};
    // The mode has no key of its own: the name of the test key carries it, and decode recovers the
    // mode from that name.
    switch (condition.mode) {
        case ConditionMode::Equals:
            out["equals"] = condition.flag;
            break;
        case ConditionMode::Greater:
            out["greater"] = condition.threshold;
            break;
        case ConditionMode::Less:
            out["less"] = condition.threshold;
            break;
    }
    return out;
}

bool FieldCodec<AnimatorCondition>::decode(const nlohmann::json& j, AnimatorCondition& out,
                                           const RefContext&, std::string& error) {
    if (!j.is_object()) {
        error =
            expected_object("a condition {\"parameter\", \"equals\" | \"greater\" | \"less\"}", j);
        return false;
    }
    AnimatorCondition condition;
    if (!anim_codec::only_known_keys(j, {"parameter", "equals", "greater", "less"}, error) ||
        !anim_codec::read_member(j, "parameter", condition.parameter, true, error)) {
        return false;
    }
    // Each contains() counts as 0 or 1. {"parameter": "speed", "greater": 1, "less": 3} sums to 2
    // and is refused; a range takes two conditions on the same parameter, since a transition needs
    // all of them to hold.
    const int tests =
        int(j.contains("equals")) + int(j.contains("greater")) + int(j.contains("less"));
    if (tests != 1) {
        error = "expected exactly one of \"equals\", \"greater\", \"less\"";
        return false;
    }
    // The count above guarantees one key, so the last branch can only be "less".
    bool ok = true;
    if (j.contains("equals")) {
        condition.mode = ConditionMode::Equals;
        ok = anim_codec::read_member(j, "equals", condition.flag, true, error);
    } else if (j.contains("greater")) {
        condition.mode = ConditionMode::Greater;
        ok = anim_codec::read_member(j, "greater", condition.threshold, true, error);
    } else {
        condition.mode = ConditionMode::Less;
        ok = anim_codec::read_member(j, "less", condition.threshold, true, error);
    }
    if (!ok) {
        return false;
    }
    out = std::move(condition);
    return true;
}

nlohmann::json FieldCodec<AnimatorTransition>::encode(const AnimatorTransition& transition) {
    nlohmann::json out = {
        {"from", transition.from},
        {"to", transition.to},
        {"conditions", FieldCodec<std::vector<AnimatorCondition>>::encode(transition.conditions)}};
    // Negative stands for no exit time and decode refuses it, so the key is left out. Zero is a
    // real exit time and is written.
    if (transition.exit_time >= 0.0f) {
        out["exitTime"] = transition.exit_time;
    }
    return out;
}

bool FieldCodec<AnimatorTransition>::decode(const nlohmann::json& j, AnimatorTransition& out,
                                            const RefContext& context, std::string& error) {
    if (!j.is_object()) {
        error = expected_object("a transition {\"from\", \"to\", \"conditions\", \"exitTime\"}", j);
        return false;
    }
    AnimatorTransition transition;
    if (!anim_codec::only_known_keys(j, {"from", "to", "conditions", "exitTime"}, error) ||
        !anim_codec::read_member(j, "from", transition.from, true, error) ||
        !anim_codec::read_member(j, "to", transition.to, true, error)) {
        return false;
    }
    // Absent conditions leave the list empty. Passing the list's name yields paths such as
    // "conditions[1].parameter: missing, ...".
    if (j.contains("conditions") &&
        !anim_codec::decode_list(
            j["conditions"], transition.conditions, "conditions", error,
            [&](const nlohmann::json& item, AnimatorCondition& c, std::string& e) {
                return FieldCodec<AnimatorCondition>::decode(item, c, context, e);
            })) {
        return false;
    }
    // Presence is tested separately so that a written -1 is reported instead of passing for the
    // internal "none" value.
    if (j.contains("exitTime")) {
        if (!anim_codec::read_member(j, "exitTime", transition.exit_time, true, error)) {
            return false;
        }
        if (transition.exit_time < 0.0f) {
            error = "exitTime: must not be negative";
            return false;
        }
    }
    // Runs after both optional members are read. An empty list with "exitTime": 0 passes, because
    // 0 counts as an exit time.
    if (transition.conditions.empty() && transition.exit_time < 0.0f) {
        error = "expected conditions or an exitTime (a transition without either never waits)";
        return false;
    }
    out = std::move(transition);
    return true;
}

}  // namespace triform
