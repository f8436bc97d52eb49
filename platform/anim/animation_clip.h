#pragma once
// Keyframe data. Clips live in component fields, so scene and template files carry them:
//   {"name": "open", "length": 1, "loop": false, "speed": 1,
//    "tracks": [{"path": "door/hinge", "property": "rotation",
//                "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]}]}
// A missing length is the last key's time.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/anim/list_codec.h"
#include "platform/core/field_codec.h"

namespace triform {

enum class TrackProperty { Position, Rotation, Scale };

template <>
struct EnumNames<TrackProperty> {
    static constexpr std::pair<TrackProperty, const char*> values[] = {
        {TrackProperty::Position, "position"},
        {TrackProperty::Rotation, "rotation"},
        {TrackProperty::Scale, "scale"},
    };
};

struct Keyframe {
    float time = 0.0f;
    glm::vec3 value{0.0f};  // rotation keys hold Euler angles in degrees
};

struct Track {
    std::string path;  // child object below the animated object; "" is the object itself
    TrackProperty property = TrackProperty::Position;
    std::vector<Keyframe> keys;  // ascending time, at least one
};

struct AnimationClip {
    std::string name;
    float length = 0.0f;
    bool loop = false;
    float speed = 1.0f;
    std::vector<Track> tracks;
};

// The last key time over all tracks (what a clip without a length lasts).
float last_key_time(const AnimationClip& clip);

// Linear interpolation between the keys around `time`, held at the ends.
glm::vec3 sample_vector(const std::vector<Keyframe>& keys, float time);
// Spherical interpolation between the keys' rotations (given as precomputed quaternions).
glm::quat sample_rotation(const std::vector<Keyframe>& keys,
                          const std::vector<glm::quat>& rotations, float time);

template <>
struct FieldCodec<Keyframe> {
    static std::string type_name() { return "key"; }
    static nlohmann::json encode(const Keyframe& key);
    static bool decode(const nlohmann::json& j, Keyframe& out, const RefContext&,
                       std::string& error);
};

template <>
struct FieldCodec<Track> {
    static std::string type_name() { return "track"; }
    static nlohmann::json encode(const Track& track);
    static bool decode(const nlohmann::json& j, Track& out, const RefContext&, std::string& error);
};

template <>
struct FieldCodec<AnimationClip> {
    static std::string type_name() { return "animation clip"; }
    static nlohmann::json encode(const AnimationClip& clip);
    static bool decode(const nlohmann::json& j, AnimationClip& out, const RefContext&,
                       std::string& error);
};

template <>
struct FieldCodec<std::vector<AnimationClip>> : anim_codec::IndexedListCodec<AnimationClip> {};

}  // namespace triform
