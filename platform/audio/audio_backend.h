#pragma once
// Where sounds go: the sound device (MixerAudioBackend) or nowhere (NullAudioBackend, which
// still keeps time so that sources behave the same without a device). Positions run on the
// frame clock the audio system advances, in unscaled seconds.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"

namespace triform {

// A playing sound. Channels are reused; the serial tells a stale handle from the new sound.
struct AudioChannel {
    int index = -1;
    std::uint32_t serial = 0;
    bool valid() const { return index >= 0; }
};

class AudioBackend {
  public:
    virtual ~AudioBackend() = default;
    virtual const char* name() const = 0;

    // Readies a clip's samples (sets its backend slot); false with `error` set on failure.
    virtual bool load(AudioClip& clip, std::string& error) = 0;
    // Starts a clip; an invalid channel when it is silent or no channel is free.
    virtual AudioChannel play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void stop(AudioChannel channel) = 0;
    // A single sound's pause, apart from the global pause.
    virtual void set_paused(AudioChannel channel, bool paused) = 0;
    // The global pause: holds every channel until lifted.
    virtual void set_all_paused(bool paused) = 0;
    virtual void set_volume(AudioChannel channel, float volume) = 0;
    // True from play until the sound ends or is stopped, paused or not.
    virtual bool is_playing(AudioChannel channel) const = 0;
    // Seconds into the clip (wraps for loops).
    virtual double position(AudioChannel channel) const = 0;
    // Moves the clock on; paused channels keep their position.
    virtual void advance(double seconds) = 0;
};

// The bookkeeping both backends share: what each channel holds and how far it has played.
class ChannelTable {
  public:
    struct Slot {
        std::uint32_t serial = 0;
        bool used = false;
        bool loop = false;
        bool paused = false;
        double length = 0.0;
        double position = 0.0;
    };

    explicit ChannelTable(int count) : slots_(static_cast<std::size_t>(count)) {}

    int free_index() const;
    AudioChannel open(int index, double length, bool loop);
    // The slot the handle names, or null once its sound is over or replaced.
    Slot* find(AudioChannel channel);
    const Slot* find(AudioChannel channel) const;
    void close(AudioChannel channel);
    void close_index(int index) { slots_[static_cast<std::size_t>(index)].used = false; }
    // Advances unpaused channels; with `finish`, ends non-looping ones that reach their end.
    void advance(double seconds, bool all_paused, bool finish);
    std::size_t size() const { return slots_.size(); }
    const Slot& slot(int index) const { return slots_[static_cast<std::size_t>(index)]; }

  private:
    std::vector<Slot> slots_;
};

}  // namespace triform
