#pragma once
// The Robot's on-screen joystick: a claimed knob turns and moves the body; picks animations and
// footsteps.
#include "game/controls/form_joystick.h"
#include "platform/audio/audio_source.h"

namespace triform {

class joystick : public FormJoystick {
  public:
    static void reflect(TypeBuilder<joystick>& t);

    joystick() : FormJoystick(stick_settings::kRobot) {}

    // A finger holds the stick (shared by every Robot joystick).
    static inline bool isJoyStickTouched = false;

    // Inherited: the knob's fields and `controller` (TouchJoystick); the bodies `player`,
    // player1, runingsound, fastruuning, the clip lists, animIndex, controller1 (FormJoystick).
    // player1 is the Robot model "Idle" (clip player); with these two, found on the first frame.
    // "SciFiWarriorHP" (state animator).
    ObjectRef player2;
    // "Robot1" (state animator).
    ObjectRef player3;
    Ref<AudioSource> runsound;
    Ref<AudioSource> walksound;
    // Run sound latched over the walk sound.
    bool runn = false;

    // Inherited from TouchJoystick: moveJoyStick and moveHorseWithRotation.
    // Latch running, or stop it if the fast-run effect is on.
    void run();
    // Fast-run effect off, isrunning cleared.
    void runup();
    // Speed 5, mover centre raised for the length of clip "Jump".
    void JumpButtonClickListener();
    // Idle clip at animIndex, state "Idle"; animIndex cycles 1, 2.
    void runIdleAnim();
    // Walk-list clip at animIndex, state "Run".
    void runWalkAnim(int animIndexX);

    void on_first_frame() override;
    void on_frame() override;
    void on_physics_step() override;

  protected:
    // A joystick named "front" walks slower.
    const StickSettings& settings() const override;

  private:
    // State "Run" on the active state-animated models not already running.
    void play_run_states();
};

}  // namespace triform
