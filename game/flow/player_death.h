#pragma once
// A form's health bar: drains on enemy bullets, regenerates when "HealthRegen" is owned, detects
// death, plays the form's death and then hands over to level failure.
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"

namespace triform {

class Image;

class PlayerDeath : public Behaviour {
  public:
    static void reflect(TypeBuilder<PlayerDeath>& t);

    // The form's root; its name ("Robot", "robotShark", "submarine") picks the death.
    ObjectRef Player;
    // The three robot bodies "Idle", "SciFiWarriorHP", "Robot1", found on the first frame.
    ObjectRef animationPlayer;
    ObjectRef animationPlayer2;
    ObjectRef animationPlayer3;
    // Explosion shown when the Shark or the Submarine dies (optional).
    ObjectRef explosionSharkOnly;
    // Map hidden at death.
    ObjectRef minimap;
    // Carries the bar image (on itself or below); its fill is the health.
    ObjectRef healthbar;
    // Explosion sound of the Shark and Submarine deaths.
    Ref<AudioSource> explosionsound;
    // Optional: played on every enemy bullet that drains the bar.
    Ref<AudioSource> hitsound;
    // Optional: played as the Robot falls.
    Ref<AudioSource> deathsound;
    // HUD canvases and joysticks hidden at death.
    std::vector<ObjectRef> canvass;
    std::vector<ObjectRef> joysticks;
    // An enemy bullet arrived since the last frame.
    bool xyz = false;

    // The bar image, or null when `healthbar` carries none.
    Image* health_bar_image() const;

    void on_first_frame() override;
    void on_frame() override;
    void on_trigger_begin(const CollisionInfo& info) override;

  private:
    void die();
    // Stops fire, hides the HUD, waits for the form's death to play, then fails the level.
    Routine death();
    // Adds a little to the bar every 30 s while it is below full; never ends by itself.
    Routine regeneration();
    // Hides the Shark's or the Submarine's model once its explosion is over.
    void hide_form_model();
};

}  // namespace triform
