#pragma once
// The Submarine's joystick for a mouse as well as a finger, driven every frame: forward at
// speed factor 2 when pushed, backing at -1 when drawn back or low.
#include "game/controls/mouse_joystick.h"
#include "platform/audio/audio_source.h"

namespace triform {

class submarinejoystickmouse : public MouseJoystick {
  public:
    static void reflect(TypeBuilder<submarinejoystickmouse>& t);

    submarinejoystickmouse() : MouseJoystick(stick_settings::kSubmarineMouse) {}

    // The knob is held (per instance).
    bool isJoyStickTouched = false;
    // The steered body.
    ObjectRef player;
    // Motor sound: on while the knob is off its rest height.
    Ref<AudioSource> submotor;
    // Set by NormalMove; read by nothing.
    bool isFast = false;
    // Inherited: the knob's fields, the mover `controller`, TouchPosition and fingerId.

    // The knob's new position within maxJoyDelta around rest; chooses speed.
    glm::vec3 moveJoyStick();
    // Inherited from TouchJoystick: moveHorseWithRotation.
    // A boost: adds 30 to the speed factor, which the next driven frame sets anew.
    void FastMove();
    void NormalMove();

    void on_first_frame() override;
    void on_frame() override;

  protected:
    SceneObject* steered_body() const override { return player.get(); }
};

}  // namespace triform
