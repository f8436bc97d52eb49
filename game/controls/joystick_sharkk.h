#pragma once
// The Shark's on-screen joystick: the Robot joystick's design with the Shark's speeds and clips.
#include "game/controls/form_joystick.h"

namespace triform {

class joystickSharkk : public FormJoystick {
  public:
    static void reflect(TypeBuilder<joystickSharkk>& t);

    joystickSharkk() : FormJoystick(stick_settings::kShark) {}

    // A finger holds the stick (shared by every Shark joystick).
    static inline bool isJoyStickTouched = false;

    // Inherited: the knob's fields and `controller` (TouchJoystick); the bodies `player`,
    // player1, runingsound, fastruuning, the clip lists, animIndex, controller1 (FormJoystick).
    // player1 is the Shark model, a scene setting; the clip lists are set on the first frame.

    // Inherited from TouchJoystick: moveJoyStick and moveHorseWithRotation.
    // Latch running, or stop it if the fast-run effect is on.
    void run();
    // Fast-run effect off, isrunning cleared.
    void runup();
    void fastmove();
    void normalmove();
    // Stop player1's clips, play "Jump", then the Robot joystick's jump.
    void JumpButtonClickListener();
    // Idle clip at animIndex on player1; animIndex cycles 1, 2.
    void runIdleAnim();
    // Walk-list clip at animIndexX on player1.
    void runWalkAnim(int animIndexX);

    void on_first_frame() override;
    void on_physics_step() override;

  protected:
    // The walk-list clip at `clip` on player1.
    void play_band_clip(int clip) override;
    void play_idle_after_release() override { runIdleAnim(); }
};

}  // namespace triform
