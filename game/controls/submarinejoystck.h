#pragma once
// A constant-speed Submarine joystick: the knob only steers; shows the knob height.

#include "game/controls/touch_joystick.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/text.h"

namespace triform {

class submarinejoystck : public TouchJoystick {
  public:
    static void reflect(TypeBuilder<submarinejoystck>& t);

    submarinejoystck() : TouchJoystick(stick_settings::kCruisingSubmarine) {}

    // A finger holds the stick (shared by every such joystick).
    static inline bool isJoyStickTouched = false;

    // The steered body.
    ObjectRef player;
    // Motor sound.
    Ref<AudioSource> submotor;
    // Shows the knob's height.
    Ref<Text> text;
    // Inherited from TouchJoystick: the knob's fields and the mover `controller`.

    // Inherited from TouchJoystick: moveJoyStick and moveHorseWithRotation.
    void fastmove();
    void normalmove();

    void on_first_frame() override;
    void on_physics_step() override;

  protected:
    SceneObject* steered_body() const override { return player.get(); }
    // Shows the knob's height on every driven step.
    void after_move(speed_bands::SpeedBand band, const glm::vec3& knob) override;
};

}  // namespace triform
