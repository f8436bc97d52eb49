/*
 * Plays clips through SDL_mixer, pairing each mixer channel with the ChannelTable slot of the same
 * index. load stores the samples as chunks, and play picks a free channel and returns a handle
 * that the other calls check before they touch the device. SDL_mixer decides when a sound is over,
 * while the table keeps positions and single pauses; reclaim_finished brings the two into step
 * before each play.
 */
#include "platform/audio/mixer_audio_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace triform {

namespace {

// Scales 0..1 to SDL_mixer's 0..128, so 0.5 gives 64.
int mixer_volume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string& why, int channels) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = std::string("SDL audio: ") + SDL_GetError();
        return nullptr;
    }
    // Stereo 16-bit sound at 22050 Hz; a buffer of 1024 sample frames holds about 46 ms.
    if (Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024) != 0) {
        why = std::string("SDL_mixer: ") + Mix_GetError();
        // No object exists yet whose destructor would undo the SDL start, so it is undone here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(channels);
    const char* driver = SDL_GetCurrentAudioDriver();
    return std::unique_ptr<MixerAudioBackend>(
        new MixerAudioBackend(channels, driver != nullptr ? driver : ""));
}

MixerAudioBackend::MixerAudioBackend(int channels, std::string driver)
    : channels_(channels), driver_(std::move(driver)) {}

MixerAudioBackend::~MixerAudioBackend() {
    // Channel -1 means all channels. They are halted before their chunks are freed, and the chunks
    // go before the mixer and SDL audio close.
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : chunks_) {
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudioBackend::load(AudioClip& clip, std::string& error) {
    Mix_Chunk* chunk = Mix_LoadWAV(clip.path.c_str());
    if (chunk == nullptr) {
        error = clip.path + ": " + Mix_GetError();
        return false;
    }
    // The slot is the chunk's place in the list. Chunks are removed only in the destructor, so
    // earlier slots keep their meaning.
    clip.backend_slot = static_cast<int>(chunks_.size());
    chunks_.push_back(chunk);
    return true;
}

// advance never ends a sound here, so without this finished sounds would hold their slots until
// stopped. SDL_mixer counts a paused channel as playing, so paused sounds keep theirs.
void MixerAudioBackend::reclaim_finished() {
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        const int index = static_cast<int>(i);
        if (channels_.slot(index).used && Mix_Playing(index) == 0) {
            channels_.close_index(index);
        }
    }
}

AudioChannel MixerAudioBackend::play(const AudioClip& clip, float volume, bool loop) {
    if (clip.silent || clip.backend_slot < 0 ||
        static_cast<std::size_t>(clip.backend_slot) >= chunks_.size()) {
        return {};
    }
    reclaim_finished();
    const int index = channels_.free_index();
    if (index < 0) {
        return {};
    }
    // Set before starting, since the channel may still carry the volume of its last sound.
    Mix_Volume(index, mixer_volume(volume));
    if (Mix_PlayChannel(index, chunks_[static_cast<std::size_t>(clip.backend_slot)],
                        loop ? -1 : 0) < 0) {
        return {};
    }
    // Holds a sound begun during the global pause. Its slot is not marked paused, so lifting that
    // pause resumes it.
    if (all_paused_) {
        Mix_Pause(index);
    }
    // The slot is taken only after the mixer accepted the sound, so a failed start leaves it free.
    return channels_.open(index, clip.length_seconds, loop);
}

void MixerAudioBackend::stop(AudioChannel channel) {
    // SDL_mixer reads channel -1 as all channels, so passing on an invalid handle would halt every
    // sound. A stale handle would halt whichever sound now has the channel.
    if (channels_.find(channel) != nullptr) {
        Mix_HaltChannel(channel.index);
        channels_.close(channel);
    }
}

void MixerAudioBackend::set_paused(AudioChannel channel, bool paused) {
    ChannelTable::Slot* slot = channels_.find(channel);
    if (slot == nullptr) {
        return;
    }
    // Noted even during the global pause, so that set_all_paused knows which sounds to leave held.
    // Lifting a single pause at that time changes only this flag's value, and the channel stays
    // paused.
    slot->paused = paused;
    if (paused || all_paused_) {
        Mix_Pause(channel.index);
    } else {
        Mix_Resume(channel.index);
    }
}

void MixerAudioBackend::set_all_paused(bool paused) {
    all_paused_ = paused;
    for (std::size_t i = 0; i < channels_.size(); ++i) {
        const int index = static_cast<int>(i);
        const ChannelTable::Slot& slot = channels_.slot(index);
        if (!slot.used) {
            continue;
        }
        if (paused) {
            Mix_Pause(index);
        } else if (!slot.paused) {
            Mix_Resume(index);  // a sound paused on its own stays paused
        }
    }
}

void MixerAudioBackend::set_volume(AudioChannel channel, float volume) {
    if (channels_.find(channel) != nullptr) {
        Mix_Volume(channel.index, mixer_volume(volume));
    }
}

bool MixerAudioBackend::is_playing(AudioChannel channel) const {
    // The handle is checked first, because Mix_Playing(-1) would count all playing channels.
    return channels_.find(channel) != nullptr && Mix_Playing(channel.index) != 0;
}

// A sound that has ended reports its full length until its slot is reclaimed or reused, and 0
// after that.
double MixerAudioBackend::position(AudioChannel channel) const {
    const ChannelTable::Slot* slot = channels_.find(channel);
    return slot != nullptr ? slot->position : 0.0;
}

void MixerAudioBackend::advance(double seconds) {
    // The device decides when a sound ends; the table only keeps the position.
    channels_.advance(seconds, all_paused_, false);
}

}  // namespace triform
