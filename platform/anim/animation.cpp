/*
 * Plays an object's clips by name, keeping a binding, a clock and a playing flag for each clip in
 * a vector parallel to the clip list. play() clears every flag, rewinds the chosen clip and poses
 * it at once; advance() then moves the clock, wraps or ends the clip and writes the pose through
 * its binding. The clip list is a field that may be replaced, so code that indexes the state
 * vector first syncs it or checks its size.
 */
#include "platform/anim/animation.h"

#include <cmath>

#include "platform/core/log.h"

namespace triform {

namespace {
// Summed frame times fall a hair short of a clip's end; this much short counts as the end.
constexpr double end_tolerance = 1e-5;
}  // namespace

void Animation::reflect(TypeBuilder<Animation>& t) {
    t.field("clips", &Animation::clips)
        .field("clip", &Animation::clip)
        .field("playAutomatically", &Animation::playAutomatically)
        .read_only("playingClip", &Animation::playing_clip)
        .read_only("normalizedTime", &Animation::normalized_time)
        .op("Play", &Animation::play)
        .op("Stop", &Animation::stop);
}

std::string Animation::playing_clip() const {
    for (const AnimationClip& c : clips) {
        if (is_playing(c.name)) {
            return c.name;
        }
    }
    return {};
}

// The empty name is tested first because length() logs an error for unknown clips. Half a second
// into a 2 second clip gives 0.25.
float Animation::normalized_time() const {
    const std::string name = playing_clip();
    const float clip_length = name.empty() ? 0.0f : length(name);
    return clip_length > 0.0f ? time(name) / clip_length : 0.0f;
}

// A clip that is still marked as playing carries on from its old time. If none is, the automatic
// clip starts from the beginning, even if it had already run to its end.
void Animation::on_enabled() {
    AnimationPlayer::on_enabled();
    if (playAutomatically && !clips.empty() && !is_playing()) {
        play(clip.empty() ? clips.front().name : clip);
    }
}

void Animation::sync_states() {
    // The clip list is a field and may be replaced; bindings follow it.
    if (states_.size() != clips.size()) {
        // Drops every binding, clock and playing flag, so whatever was playing stops.
        states_.assign(clips.size(), ClipState{});
    }
}

int Animation::find_clip_quiet(const std::string& name) const {
    for (std::size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int Animation::find_clip(const std::string& name, const char* action) const {
    const int index = find_clip_quiet(name);
    if (index < 0) {
        log::error("{}: cannot {} clip '{}': no such clip", describe(), action, name);
    }
    return index;
}

// The lookup comes first so that an unknown name leaves the running clip alone.
void Animation::play(const std::string& name) {
    const int index = find_clip(name, "play");
    if (index < 0) {
        return;
    }
    sync_states();
    for (ClipState& state : states_) {
        state.playing = false;
    }
    ClipState& state = states_[index];
    const AnimationClip& played = clips[index];
    // Bound on first play and reused until sync_states() rebuilds the list.
    if (!state.binding.bound()) {
        state.binding.bind(played, object(), describe());
    }
    state.time = 0.0;
    state.playing = true;
    // Shows the first pose now instead of leaving the old one until the next advance().
    state.binding.apply(played, 0.0f);
}

void Animation::stop(const std::string& name) {
    if (name.empty()) {
        stop_all();
        return;
    }
    const int index = find_clip(name, "stop");
    if (index < 0) {
        return;
    }
    sync_states();
    // Only the flag changes; the object keeps its pose and time() its value.
    states_[index].playing = false;
}

void Animation::stop_all() {
    for (ClipState& state : states_) {
        state.playing = false;
    }
}

bool Animation::is_playing(const std::string& name) const {
    const int index = find_clip_quiet(name);
    // A const query cannot sync, so a clip with no state yet counts as not playing.
    return index >= 0 && static_cast<std::size_t>(index) < states_.size() && states_[index].playing;
}

bool Animation::is_playing() const {
    for (const ClipState& state : states_) {
        if (state.playing) {
            return true;
        }
    }
    return false;
}

float Animation::length(const std::string& name) const {
    const int index = find_clip(name, "read the length of");
    return index < 0 ? 0.0f : clips[index].length;
}

float Animation::speed(const std::string& name) const {
    const int index = find_clip(name, "read the speed of");
    return index < 0 ? 0.0f : clips[index].speed;
}

void Animation::set_speed(const std::string& name, float speed) {
    const int index = find_clip(name, "set the speed of");
    if (index < 0) {
        return;
    }
    // The negated comparison also catches NaN. Zero is allowed and freezes the clip while it still
    // counts as playing.
    if (!(speed >= 0.0f) || !std::isfinite(speed)) {
        log::error("{}: clip '{}': speed {} must be finite and not negative", describe(), name,
                   speed);
        return;
    }
    clips[index].speed = speed;
}

float Animation::time(const std::string& name) const {
    const int index = find_clip_quiet(name);
    if (index < 0 || static_cast<std::size_t>(index) >= states_.size()) {
        return 0.0f;
    }
    return static_cast<float>(states_[index].time);
}

void Animation::advance(float delta_seconds) {
    if (states_.size() != clips.size()) {
        sync_states();  // the clips were replaced: nothing plays until asked again
        return;
    }
    for (std::size_t i = 0; i < states_.size(); ++i) {
        ClipState& state = states_[i];
        if (!state.playing) {
            continue;
        }
        const AnimationClip& played = clips[i];
        const double length = played.length;
        state.time += static_cast<double>(delta_seconds) * played.speed;
        if (!std::isfinite(state.time)) {
            state.time = length;  // an unbounded step ends the clip rather than breaking it
        }
        if (played.loop) {
            // With length 1, a time of 1.03 wraps to 0.03, so the overshoot is kept. The zero test
            // avoids fmod by zero, which yields NaN.
            state.time = length > 0.0 ? std::fmod(state.time, length) : 0.0;
        } else if (state.time >= length - end_tolerance) {
            state.time = length;
            state.playing = false;  // holds the last pose
        }
        // Runs after the end test, so the frame that ends a clip still writes its exact last pose.
        state.binding.apply(played, static_cast<float>(state.time));
    }
}

}  // namespace triform
