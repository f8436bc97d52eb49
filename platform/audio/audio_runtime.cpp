/*
 * Holds the pause flag shared by the whole process and the list of live runtimes it applies to,
 * and keeps each runtime's sources and play log. Audio::set_paused passes a change to each listed
 * runtime, which sets its backend and then, on resume, lets its sources start what they put off.
 * Runtimes list themselves on construction and leave on destruction.
 */
#include "platform/audio/audio_runtime.h"

#include <algorithm>
#include <utility>

#include "platform/audio/audio_source.h"

namespace triform {

namespace {

bool global_paused = false;

std::vector<AudioRuntime*>& runtimes() {
    static std::vector<AudioRuntime*> all;
    return all;
}

}  // namespace

void Audio::set_paused(bool paused) {
    if (paused == global_paused) {
        return;
    }
    global_paused = paused;
    for (AudioRuntime* runtime : runtimes()) {
        runtime->apply_global_pause(paused);
    }
}

bool Audio::paused() {
    return global_paused;
}

AudioRuntime::AudioRuntime(std::unique_ptr<AudioBackend> backend, std::filesystem::path sounds_dir)
    : backend_(std::move(backend)), clips_(std::move(sounds_dir), *backend_) {
    // A runtime built during the pause has to be told here, since set_paused passes on changes
    // only.
    backend_->set_all_paused(global_paused);
    runtimes().push_back(this);
}

AudioRuntime::~AudioRuntime() {
    std::erase(runtimes(), this);
}

void AudioRuntime::add(AudioSource& source) {
    const Ref<AudioSource> ref(&source);
    // Also drops references to sources that are gone, so the list does not grow with dead entries.
    std::erase_if(sources_, [](const Ref<AudioSource>& s) { return !s; });
    if (std::find(sources_.begin(), sources_.end(), ref) == sources_.end()) {
        sources_.push_back(ref);
    }
}

void AudioRuntime::remove(AudioSource& source) {
    const Ref<AudioSource> ref(&source);
    std::erase_if(sources_, [&](const Ref<AudioSource>& s) { return !s || s == ref; });
}

void AudioRuntime::record_play(Play play) {
    if (plays_.size() >= kMaxPlays) {
        plays_.erase(plays_.begin());
    }
    plays_.push_back(std::move(play));
}

std::vector<AudioRuntime::Play> AudioRuntime::take_plays() {
    return std::exchange(plays_, {});
}

void AudioRuntime::apply_global_pause(bool paused) {
    // The backend is released before the sources start anything, because the mixer pauses a
    // channel that starts while its own pause flag is set.
    backend_->set_all_paused(paused);
    if (!paused) {
        for (const Ref<AudioSource>& source : sources_) {
            if (AudioSource* s = source.get()) {
                s->start_pending();
            }
        }
    }
}

}  // namespace triform
