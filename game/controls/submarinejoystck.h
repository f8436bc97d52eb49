#pragma once
// A constant-speed Submarine joystick: the knob only steers; shows the knob height.

#include "game/controls/touch_joystick.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/text.h"

namespace triform {

class submarinejoystck : public TouchJoystick {
  public:
    static void reflect(TypeBuilder<submarinejoystck>& t);

    submarinejoystck() : TouchJoystick({.speed = 1.0f, .playerSpeed = 1.5f}) {}

    // A finger holds the stick (shared by every such joystick).
    static inline bool isJoyStickTouched = false;

    // The steered body.
    ObjectRef player;
    // Motor sound.
    Ref<AudioSource> submotor;
    // Shows the knob's height.
    Ref<Text> text;
    // Inherited from TouchJoystick: the knob's fields and the mover `controller`.

    // The knob's new position within maxJoyDelta around rest; chooses speed.
    glm::vec3 moveJoyStick();
    // Turn the steered body by the knob and move it through its mover.
    void moveHorseWithRotation();
    void fastmove();
    void normalmove();

    void on_first_frame() override;
    void on_physics_step() override;
};

}  // namespace triform
