#pragma once
// No device: sounds are silent but keep time, ending after their clip's length, so game
// logic that waits on a sound works the same headless.
#include "platform/audio/audio_backend.h"

namespace triform {

class NullAudioBackend : public AudioBackend {
  public:
    explicit NullAudioBackend(int channels = 32) : channels_(channels) {}

    const char* name() const override { return "none"; }
    bool load(AudioClip& clip, std::string& error) override;
    AudioChannel play(const AudioClip& clip, float volume, bool loop) override;
    void stop(AudioChannel channel) override { channels_.close(channel); }
    void set_paused(AudioChannel channel, bool paused) override;
    void set_all_paused(bool paused) override { all_paused_ = paused; }
    void set_volume(AudioChannel, float) override {}
    bool is_playing(AudioChannel channel) const override;
    double position(AudioChannel channel) const override;
    void advance(double seconds) override { channels_.advance(seconds, all_paused_, true); }

    // Sounds playing now, paused ones included.
    int playing_count() const;

  private:
    ChannelTable channels_;
    bool all_paused_ = false;
};

}  // namespace triform
