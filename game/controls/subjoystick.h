#pragma once
// The Submarine's on-screen joystick with the Submarine's speeds and motor sound.
#include "game/controls/form_joystick.h"
#include "platform/audio/audio_source.h"

namespace triform {

class subjoystick : public FormJoystick {
  public:
    static void reflect(TypeBuilder<subjoystick>& t);

    subjoystick() : FormJoystick(stick_settings::kSubmarine) {}

    // A finger holds the stick (shared by every Submarine joystick).
    static inline bool isJoyStickTouched = false;

    // Inherited: the knob's fields and `controller` (TouchJoystick); the bodies `player`,
    // player1, runingsound, fastruuning, the clip lists, animIndex, controller1 (FormJoystick).
    // The clip lists are scene settings; AnimationClipsIdle needs at least four entries.

    // Motor sound.
    Ref<AudioSource> submotor;

    // Inherited from TouchJoystick: moveJoyStick and moveHorseWithRotation.
    // Latch running, or stop it if the fast-run effect is on.
    void run();
    // Fast-run effect off, isrunning cleared.
    void runup();
    // Speed 5, mover centre raised for the length of clip "Jump".
    void JumpButtonClickListener();
    // Idle clip at animIndex on player1; animIndex cycles 1, 2, 3.
    void runIdleAnim();
    // With 1, set the speed of clip "run" to 1.
    void runWalkAnim(int animIndexX);

    void on_first_frame() override;
    void on_frame() override;
    void on_physics_step() override;
};

}  // namespace triform
