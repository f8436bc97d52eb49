#pragma once
// The data of a state animator, as its fields carry it in scene and template files:
//   "states": [{"name": "idle", "clip": {...}, "loop": true}, ...],
//   "parameters": [{"name": "run", "type": "bool", "default": false},
//                  {"name": "speed", "type": "float", "default": 0}],
//   "transitions": [{"from": "idle", "to": "run", "conditions": [{"parameter": "run",
//                    "equals": true}]}, {"from": "Any", "to": "die", "conditions": [
//                    {"parameter": "health", "less": 0.5}]}, {"from": "attack", "to": "idle",
//                    "exitTime": 0.9}]
// A state's loop defaults to its clip's. "exitTime" is a fraction of the from-state's clip.
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"

namespace triform {

struct AnimatorState {
    std::string name;
    AnimationClip clip;
    bool loop = false;
};

enum class ParameterType { Bool, Float };

template <>
struct EnumNames<ParameterType> {
    static constexpr std::pair<ParameterType, const char*> values[] = {
        {ParameterType::Bool, "bool"},
        {ParameterType::Float, "float"},
    };
};

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    bool default_bool = false;
    float default_float = 0.0f;
};

enum class ConditionMode { Equals, Greater, Less };

struct AnimatorCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::Equals;
    bool flag = false;       // Equals: the bool the parameter must have
    float threshold = 0.0f;  // Greater / Less
};

// "Any" as the from-state matches every state but the target itself.
inline constexpr const char* any_state = "Any";

struct AnimatorTransition {
    std::string from;
    std::string to;
    std::vector<AnimatorCondition> conditions;  // all must hold
    float exit_time = -1.0f;                    // < 0: none
};

template <>
struct FieldCodec<AnimatorState> {
    static std::string type_name() { return "animator state"; }
    static nlohmann::json encode(const AnimatorState& state);
    static bool decode(const nlohmann::json& j, AnimatorState& out, const RefContext& context,
                       std::string& error);
};

template <>
struct FieldCodec<AnimatorParameter> {
    static std::string type_name() { return "animator parameter"; }
    static nlohmann::json encode(const AnimatorParameter& parameter);
    static bool decode(const nlohmann::json& j, AnimatorParameter& out, const RefContext&,
                       std::string& error);
};

template <>
struct FieldCodec<AnimatorCondition> {
    static std::string type_name() { return "condition"; }
    static nlohmann::json encode(const AnimatorCondition& condition);
    static bool decode(const nlohmann::json& j, AnimatorCondition& out, const RefContext&,
                       std::string& error);
};

template <>
struct FieldCodec<AnimatorTransition> {
    static std::string type_name() { return "transition"; }
    static nlohmann::json encode(const AnimatorTransition& transition);
    static bool decode(const nlohmann::json& j, AnimatorTransition& out, const RefContext& context,
                       std::string& error);
};

template <>
struct FieldCodec<std::vector<AnimatorState>> : anim_codec::IndexedListCodec<AnimatorState> {};
template <>
struct FieldCodec<std::vector<AnimatorParameter>>
    : anim_codec::IndexedListCodec<AnimatorParameter> {};
template <>
struct FieldCodec<std::vector<AnimatorTransition>>
    : anim_codec::IndexedListCodec<AnimatorTransition> {};

}  // namespace triform
