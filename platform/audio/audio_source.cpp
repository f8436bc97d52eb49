/*
 * Turns play, pause, volume and mute requests on a scene object into backend calls on one main
 * channel and a list of one-shot channels. on_created has to fetch the runtime before on_enabled
 * can register with it and start the clip. While the global pause holds, plays are only noted, and
 * start_pending begins them later. The source's own pause is kept apart in paused_, and a noted
 * sound waits until neither pause holds.
 */
#include "platform/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio_runtime.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace triform {

namespace {

float clamp_volume(float volume) {
    return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
}

}  // namespace

// play_one_shot has two overloads, so the cast picks the one that takes just a name and plays at
// scale 1.
void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
    using OneShotByName = void (AudioSource::*)(const std::string&);
    t.field("clip", &AudioSource::clip)
        .property("volume", &AudioSource::volume, &AudioSource::set_volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .property("mute", &AudioSource::mute, &AudioSource::set_mute)
        .read_only("isPlaying", &AudioSource::is_playing)
        .op("Play", &AudioSource::play)
        .op("Stop", &AudioSource::stop)
        .op("Pause", &AudioSource::pause)
        .op("UnPause", &AudioSource::unpause)
        .op("PlayOneShot", static_cast<OneShotByName>(&AudioSource::play_one_shot))
        .check(&AudioSource::check);
}

void AudioSource::check(std::vector<std::string>& problems) const {
    AudioSystem* system = scene().system<AudioSystem>();
    if (clip.empty() || system == nullptr) {
        return;  // a source for one-shots only; without sound nothing can be looked up
    }
    const AudioClipLibrary& clips = system->runtime().clips();
    if (!AudioClipLibrary::is_safe_name(clip)) {
        problems.push_back("clip: '" + clip + "' is not a plain sound name");
    } else if (!clips.has(clip)) {
        problems.push_back("clip: no sound '" + clip + "' (" + clip + ".wav) in " +
                           clips.folder().string());
    }
}

void AudioSource::on_created() {
    if (AudioSystem* system = scene().system<AudioSystem>()) {
        runtime_ = &system->runtime();
    } else {
        log::error("{} (AudioSource): the scene has no audio system (install_audio was not called)",
                   object().path());
    }
}

void AudioSource::on_enabled() {
    if (runtime_ == nullptr) {
        return;
    }
    runtime_->add(*this);
    if (playOnAwake) {
        play();
    }
}

void AudioSource::on_disabled() {
    stop();
    if (runtime_ != nullptr) {
        runtime_->remove(*this);
    }
}

// Only the main channel follows a change; a one-shot keeps the volume worked out when it was asked
// for.
void AudioSource::set_volume(float volume) {
    volume_ = clamp_volume(volume);
    if (runtime_ != nullptr) {
        runtime_->backend().set_volume(channel_, effective_volume());
    }
}

void AudioSource::set_mute(bool mute) {
    mute_ = mute;
    if (runtime_ != nullptr) {
        runtime_->backend().set_volume(channel_, effective_volume());
        // Unmuting gives each one-shot its own volume back. One that is still pending has no
        // channel yet, and start_pending looks at mute_ when it starts.
        for (const OneShot& shot : one_shots_) {
            runtime_->backend().set_volume(shot.channel, mute_ ? 0.0f : shot.volume);
        }
    }
}

bool AudioSource::ready(const char* action) const {
    if (runtime_ == nullptr || !is_active_and_enabled()) {
        log::error("{} (AudioSource): cannot {} while {}", object().path(), action,
                   runtime_ == nullptr ? "the scene has no audio system" : "disabled");
        return false;
    }
    return true;
}

void AudioSource::play() {
    if (!ready("play")) {
        return;
    }
    // Only the main channel is stopped for the restart; one-shots are not cut off.
    runtime_->backend().stop(channel_);
    channel_ = {};
    paused_ = false;
    if (clip.empty()) {
        log::error("{} (AudioSource): play: no clip set", object().path());
        return;
    }
    pending_play_ = true;
    // Recorded at the request, before the pause check, so a play that is put off is logged once
    // and not again when it starts.
    runtime_->record_play({object().path(), clip, false});
    if (!Audio::paused()) {
        start_main();
    }
}

// Reads clip, loop and volume at the moment of starting, so changes made while the play was
// waiting take effect. The flag is cleared first: a play that yields no channel is not tried again
// on the next resume.
void AudioSource::start_main() {
    pending_play_ = false;
    const AudioClip& sound = runtime_->clips().get(clip);
    channel_ = runtime_->backend().play(sound, effective_volume(), loop);
}

void AudioSource::stop() {
    pending_play_ = false;
    paused_ = false;
    if (runtime_ != nullptr) {
        runtime_->backend().stop(channel_);
        stop_one_shots();
    }
    channel_ = {};
}

// Needs runtime_ to be set, which stop checks. Clearing the list also forgets one-shots that were
// still waiting to start.
void AudioSource::stop_one_shots() {
    for (const OneShot& shot : one_shots_) {
        runtime_->backend().stop(shot.channel);
    }
    one_shots_.clear();
}

void AudioSource::pause() {
    // Set even when nothing is audible yet, as it makes start_pending hold back waiting sounds
    // until unpause.
    paused_ = true;
    if (runtime_ != nullptr) {
        runtime_->backend().set_paused(channel_, true);
        for (const OneShot& shot : one_shots_) {
            runtime_->backend().set_paused(shot.channel, true);
        }
    }
}

void AudioSource::unpause() {
    if (!paused_ || runtime_ == nullptr) {
        return;
    }
    paused_ = false;
    runtime_->backend().set_paused(channel_, false);
    for (const OneShot& shot : one_shots_) {
        runtime_->backend().set_paused(shot.channel, false);
    }
    // If the global pause was lifted while this source was paused, start_pending returned early
    // then, so waiting sounds must be started here. If it still holds, the runtime starts them on
    // resume.
    if (!Audio::paused()) {
        start_pending();
    }
}

// Tells about the main clip only; a running one-shot does not count.
bool AudioSource::is_playing() const {
    if (paused_ || runtime_ == nullptr) {
        return false;
    }
    return pending_play_ || runtime_->backend().is_playing(channel_);
}

double AudioSource::time() const {
    return runtime_ != nullptr ? runtime_->backend().position(channel_) : 0.0;
}

void AudioSource::play_one_shot(const std::string& clip_name, float volume_scale) {
    if (!ready("play a one-shot")) {
        return;
    }
    AudioBackend& backend = runtime_->backend();
    // Finished one-shots are cleared out at the next request, which keeps the list short. A
    // waiting one has no channel and would look finished, hence the test on pending.
    std::erase_if(one_shots_, [&](const OneShot& shot) {
        return shot.pending == nullptr && !backend.is_playing(shot.channel);
    });
    runtime_->record_play({object().path(), clip_name, true});
    OneShot shot;
    // A scale of 0.5 on a source at 0.8 stores 0.4. Mute is left out of the stored value so that
    // unmuting can restore it.
    shot.volume = clamp_volume(volume_scale) * volume_;
    const AudioClip& sound = runtime_->clips().get(clip_name);
    if (Audio::paused() || paused_) {
        // Holding a plain pointer works because the library keeps its clips for as long as it
        // lives. A one-shot asked for while the source itself is paused waits here too.
        shot.pending = &sound;
    } else {
        shot.channel = backend.play(sound, mute_ ? 0.0f : shot.volume, false);
    }
    one_shots_.push_back(shot);
}

void AudioSource::start_pending() {
    if (paused_ || runtime_ == nullptr) {
        return;
    }
    if (pending_play_) {
        start_main();
    }
    for (OneShot& shot : one_shots_) {
        if (shot.pending != nullptr) {
            shot.channel =
                runtime_->backend().play(*shot.pending, mute_ ? 0.0f : shot.volume, false);
            // Cleared so that the next resume does not start the same one-shot again.
            shot.pending = nullptr;
        }
    }
}

}  // namespace triform
