/*
 * Samples keyframe tracks at a given time and converts keys, tracks and clips to and from JSON.
 * Decoding nests, a clip decoding its tracks and a track its keys, and each level fills a local
 * value that reaches the output only after its checks pass. Those checks give sampling what it
 * relies on: at least one key per track, in ascending time. Both samplers share one segment search
 * and differ in how they blend.
 */
#include "platform/anim/animation_clip.h"

#include <algorithm>

namespace triform {

namespace anim_codec {

std::string describe(const nlohmann::json& value) {
    return codec_detail::json_kind(value);
}

// Rejecting unknown names catches a misspelled optional field, which would otherwise be dropped
// silently and leave its default in force.
bool only_known_keys(const nlohmann::json& object, std::initializer_list<const char*> keys,
                     std::string& error) {
    for (const auto& item : object.items()) {
        const std::string& key = item.key();  // clang 14 lambdas cannot capture bindings
        const bool known =
            std::any_of(keys.begin(), keys.end(), [&](const char* k) { return key == k; });
        if (!known) {
            error = key + ": unknown field";
            return false;
        }
    }
    return true;
}

}  // namespace anim_codec

// Reads only the last key of each track, which relies on ascending times. Tracks ending at 0.5 and
// 2 give 2; a clip without keys gives 0.
float last_key_time(const AnimationClip& clip) {
    float last = 0.0f;
    for (const Track& track : clip.tracks) {
        if (!track.keys.empty()) {
            last = std::max(last, track.keys.back().time);
        }
    }
    return last;
}

namespace {

// Index of the first key after `time` (1..size-1) and the blend towards it; false when
// `time` is outside the keys and the nearest end key holds.
bool find_segment(const std::vector<Keyframe>& keys, float time, std::size_t& next, float& blend) {
    // Written so a NaN time holds the first key rather than searching past the end.
    if (keys.size() < 2 || !(time > keys.front().time)) {
        // A single key holds for all times. An empty list also lands here, so callers must rule it
        // out before indexing.
        next = 0;
        return false;
    }
    // From here on the time is known to lie before the last key, so the search below cannot return
    // the end.
    if (!(time < keys.back().time)) {
        next = keys.size() - 1;
        return false;
    }
    // Finds the first key strictly later than the time. Of two keys sharing a time, the later one
    // in the list therefore starts the segment, which makes an instant jump.
    const auto it = std::upper_bound(keys.begin(), keys.end(), time,
                                     [](float t, const Keyframe& key) { return t < key.time; });
    next = static_cast<std::size_t>(it - keys.begin());
    const Keyframe& a = keys[next - 1];
    const Keyframe& b = keys[next];
    const float span = b.time - a.time;
    // Keys at 1 and 3 sampled at 1.5 give a blend of 0.25. The test guards the division against a
    // zero span.
    blend = span > 0.0f ? (time - a.time) / span : 1.0f;
    return true;
}

}  // namespace

glm::vec3 sample_vector(const std::vector<Keyframe>& keys, float time) {
    if (keys.empty()) {
        return glm::vec3(0.0f);
    }
    std::size_t next = 0;
    float blend = 0.0f;
    if (!find_segment(keys, time, next, blend)) {
        return keys[next].value;
    }
    return glm::mix(keys[next - 1].value, keys[next].value, blend);
}

glm::quat sample_rotation(const std::vector<Keyframe>& keys,
                          const std::vector<glm::quat>& rotations, float time) {
    // The quaternions must run parallel to the keys; on a mismatch the result is the identity
    // rotation, as glm takes w first.
    if (keys.empty() || rotations.size() != keys.size()) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    std::size_t next = 0;
    float blend = 0.0f;
    if (!find_segment(keys, time, next, blend)) {
        return rotations[next];
    }
    // glm's slerp takes the shorter way round, so keys at 0 and 270 degrees about one axis turn 90
    // degrees backwards. A longer turn needs keys in between.
    return glm::slerp(rotations[next - 1], rotations[next], blend);
}

nlohmann::json FieldCodec<Keyframe>::encode(const Keyframe& key) {
    return {{"time", key.time}, {"value", FieldCodec<glm::vec3>::encode(key.value)}};
}

bool FieldCodec<Keyframe>::decode(const nlohmann::json& j, Keyframe& out, const RefContext&,
                                  std::string& error) {
    if (!j.is_object()) {
        error =
            "expected a key {\"time\": t, \"value\": [x, y, z]}, got " + anim_codec::describe(j);
        return false;
    }
    Keyframe key;
    // The chain stops at the first failure, so the error text describes that one.
    if (!anim_codec::only_known_keys(j, {"time", "value"}, error) ||
        !anim_codec::read_member(j, "time", key.time, true, error) ||
        !anim_codec::read_member(j, "value", key.value, true, error)) {
        return false;
    }
    // Assigned last, so a failed decode leaves the caller's key as it was.
    out = key;
    return true;
}

nlohmann::json FieldCodec<Track>::encode(const Track& track) {
    return {{"path", track.path},
            {"property", FieldCodec<TrackProperty>::encode(track.property)},
            {"keys", FieldCodec<std::vector<Keyframe>>::encode(track.keys)}};
}

bool FieldCodec<Track>::decode(const nlohmann::json& j, Track& out, const RefContext& context,
                               std::string& error) {
    if (!j.is_object()) {
        error =
            "expected a track {\"path\", \"property\", \"keys\"}, got " + anim_codec::describe(j);
        return false;
    }
    Track track;
    if (!anim_codec::only_known_keys(j, {"path", "property", "keys"}, error) ||
        !anim_codec::read_member(j, "path", track.path, false, error) ||
        !anim_codec::read_member(j, "property", track.property, true, error)) {
        return false;
    }
    // Tested by hand because the lookup below is on a const object, where nlohmann's operator[]
    // requires the key to exist.
    if (!j.contains("keys")) {
        error = "keys: missing, expected a list of keys";
        return false;
    }
    if (!anim_codec::decode_list(j["keys"], track.keys, "keys", error,
                                 [&](const nlohmann::json& item, Keyframe& key, std::string& e) {
                                     return FieldCodec<Keyframe>::decode(item, key, context, e);
                                 })) {
        return false;
    }
    if (track.keys.empty()) {
        error = "keys: expected at least one key";
        return false;
    }
    // Equal times pass, which allows a jump between two poses; only a step back in time is
    // rejected.
    for (std::size_t i = 1; i < track.keys.size(); ++i) {
        if (track.keys[i].time < track.keys[i - 1].time) {
            error = "keys[" + std::to_string(i) + "].time: keys must be in ascending time";
            return false;
        }
    }
    // Checking the first key is enough, since the loop above has shown that no later key is
    // earlier.
    if (track.keys.front().time < 0.0f) {
        error = "keys[0].time: must not be negative";
        return false;
    }
    out = std::move(track);
    return true;
}

// The length is written even if it was derived from the keys, so a clip that is saved and reloaded
// has a fixed length from then on.
nlohmann::json FieldCodec<AnimationClip>::encode(const AnimationClip& clip) {
    return {{"name", clip.name},
            {"length", clip.length},
            {"loop", clip.loop},
            {"speed", clip.speed},
            {"tracks", FieldCodec<std::vector<Track>>::encode(clip.tracks)}};
}

bool FieldCodec<AnimationClip>::decode(const nlohmann::json& j, AnimationClip& out,
                                       const RefContext& context, std::string& error) {
    if (!j.is_object()) {
        error = "expected an animation clip {\"name\", \"tracks\", ...}, got " +
                anim_codec::describe(j);
        return false;
    }
    AnimationClip clip;
    if (!anim_codec::only_known_keys(j, {"name", "length", "loop", "speed", "tracks"}, error) ||
        !anim_codec::read_member(j, "name", clip.name, true, error) ||
        !anim_codec::read_member(j, "loop", clip.loop, false, error) ||
        !anim_codec::read_member(j, "speed", clip.speed, false, error)) {
        return false;
    }
    if (clip.name.empty()) {
        error = "name: must not be empty";
        return false;
    }
    // A negative speed would run the clock below zero, while playback tests for the end only at
    // the clip's length.
    if (clip.speed < 0.0f) {
        error = "speed: must not be negative";
        return false;
    }
    // Tracks are optional; a clip without them lasts 0 seconds unless it states a length.
    if (j.contains("tracks") &&
        !anim_codec::decode_list(j["tracks"], clip.tracks, "tracks", error,
                                 [&](const nlohmann::json& item, Track& track, std::string& e) {
                                     return FieldCodec<Track>::decode(item, track, context, e);
                                 })) {
        return false;
    }
    // Must follow the tracks, whose keys supply the default, and precede the read that may
    // override it. Keys up to 2 give length 2; a stated length of 3 holds the last pose for one
    // more second.
    clip.length = last_key_time(clip);
    if (!anim_codec::read_member(j, "length", clip.length, false, error)) {
        return false;
    }
    if (clip.length < 0.0f) {
        error = "length: must not be negative";
        return false;
    }
    out = std::move(clip);
    return true;
}

}  // namespace triform
