#pragma once
// A sound emitter on an object. Enabling it with playOnAwake starts its clip; disabling or
// destroying it stops everything it plays. Plays through the scene's audio system.
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/component.h"
#include "platform/core/type_builder.h"

namespace triform {

class AudioRuntime;

class AudioSource : public Component {
  public:
    std::string clip;
    bool loop = false;
    bool playOnAwake = true;

    static void reflect(TypeBuilder<AudioSource>& t);
    // `triform check`: the clip names a sound the build has.
    void check(std::vector<std::string>& problems) const;

    void on_created() override;
    void on_enabled() override;
    void on_disabled() override;

    float volume() const { return volume_; }
    void set_volume(float volume);  // clamped to 0..1
    bool mute() const { return mute_; }
    void set_mute(bool mute);

    // Restarts the clip from its beginning (while the global pause holds: on resume).
    void play();
    // Stops the clip and the one-shots.
    void stop();
    void pause();
    void unpause();
    // Playing or waiting for the global pause to lift; false once paused on its own or over.
    bool is_playing() const;
    // Seconds into the clip.
    double time() const;
    // Plays `clip_name` once over whatever plays, at `volume_scale` times the source volume.
    void play_one_shot(const std::string& clip_name, float volume_scale);
    void play_one_shot(const std::string& clip_name) { play_one_shot(clip_name, 1.0f); }

    // Starts what was asked for while the global pause held (the runtime calls this).
    void start_pending();

  private:
    struct OneShot {
        AudioChannel channel;
        const AudioClip* pending = nullptr;  // waiting for the global pause to lift
        float volume = 1.0f;
    };
    float effective_volume() const { return mute_ ? 0.0f : volume_; }
    bool ready(const char* action) const;
    void start_main();
    void stop_one_shots();

    AudioRuntime* runtime_ = nullptr;
    float volume_ = 1.0f;
    bool mute_ = false;
    AudioChannel channel_;
    bool pending_play_ = false;
    bool paused_ = false;
    std::vector<OneShot> one_shots_;
};

}  // namespace triform
