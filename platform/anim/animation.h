#pragma once
// Plays the clips listed on an object, one at a time: Play(name) stops the others and
// starts the clip from its beginning. A clip that does not loop plays for its length
// divided by its speed, then stops on its last pose.
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/anim/animation_system.h"
#include "platform/anim/clip_binding.h"
#include "platform/core/type_builder.h"

namespace triform {

class Animation : public AnimationPlayer {
  public:
    std::vector<AnimationClip> clips;
    std::string clip;  // the clip played automatically; empty: the first one
    bool playAutomatically = true;

    static void reflect(TypeBuilder<Animation>& t);

    void on_enabled() override;
    void advance(float delta_seconds) override;

    // Unknown names log an error naming the object and the clip and change nothing.
    void play(const std::string& name);
    void stop(const std::string& name);  // an empty name stops every clip
    void stop_all();
    bool is_playing(const std::string& name) const;
    bool is_playing() const;  // any clip
    float length(const std::string& name) const;
    float speed(const std::string& name) const;
    void set_speed(const std::string& name, float speed);
    // Clip seconds played so far (what the pose is sampled at); 0 for unknown clips.
    float time(const std::string& name) const;
    // The clip playing now (empty when none) and its seconds over its length.
    std::string playing_clip() const;
    float normalized_time() const;

  private:
    struct ClipState {
        ClipBinding binding;
        double time = 0.0;
        bool playing = false;
    };
    // Index of the named clip, or -1 after logging `action` failed.
    int find_clip(const std::string& name, const char* action) const;
    int find_clip_quiet(const std::string& name) const;
    void sync_states();

    std::vector<ClipState> states_;  // parallel to clips
};

}  // namespace triform
