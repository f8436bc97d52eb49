#pragma once
// Plays sounds on the sound device through SDL_mixer, one mixer channel per sound.
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"

struct Mix_Chunk;

namespace triform {

class MixerAudioBackend : public AudioBackend {
  public:
    // Opens the device; null with `why` set when SDL audio or the mixer cannot start.
    static std::unique_ptr<MixerAudioBackend> open(std::string& why, int channels = 32);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    // SDL's audio driver in use ("pulseaudio", "alsa", "dummy", "disk", ...).
    const std::string& driver() const { return driver_; }
    // Drivers that accept sound but send it to no speaker.
    bool has_real_device() const { return driver_ != "dummy" && driver_ != "disk"; }

    const char* name() const override { return "mixer"; }
    bool load(AudioClip& clip, std::string& error) override;
    AudioChannel play(const AudioClip& clip, float volume, bool loop) override;
    void stop(AudioChannel channel) override;
    void set_paused(AudioChannel channel, bool paused) override;
    void set_all_paused(bool paused) override;
    void set_volume(AudioChannel channel, float volume) override;
    bool is_playing(AudioChannel channel) const override;
    double position(AudioChannel channel) const override;
    void advance(double seconds) override;

  private:
    MixerAudioBackend(int channels, std::string driver);
    // Frees table slots whose mixer channel has finished.
    void reclaim_finished();

    ChannelTable channels_;
    std::vector<Mix_Chunk*> chunks_;  // indexed by AudioClip::backend_slot
    std::string driver_;
    bool all_paused_ = false;
};

}  // namespace triform
