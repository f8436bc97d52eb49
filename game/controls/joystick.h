#pragma once
// The Robot's on-screen joystick: a claimed knob turns and moves the body; picks animations and
// footsteps.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"
#include "platform/physics/character_controller.h"

namespace triform {

class joystick : public Behaviour {
  public:
    static void reflect(TypeBuilder<joystick>& t);

    // A finger holds the stick (shared by every Robot joystick).
    static inline bool isJoyStickTouched = false;

    // Bodies the joystick can steer; it steers the first.
    std::vector<ObjectRef> player;
    // "Idle" (clip player), found on the first frame.
    ObjectRef player1;
    // "SciFiWarriorHP" (state animator).
    ObjectRef player2;
    // "Robot1" (state animator).
    ObjectRef player3;
    // Active while a finger holds the stick.
    ObjectRef runingsound;
    // Fast-run effect with an audio source.
    ObjectRef fastruuning;
    // The knob is low.
    bool isMovingBackWard = false;
    bool isrunning = false;
    // Index of the claiming touch in the frame's touch list.
    int touchToWatch = -1;
    // Speed factor chosen from the knob's distance.
    float speed = 2.0f;
    // Units per second.
    float playerSpeed = 1.5f;
    // Knob radius, normalized screen units.
    float maxJoyDelta = 0.05f;
    // Knob rest position.
    glm::vec3 joystickOrigionalpos;
    // (-dy, 0, dx).
    glm::vec3 joyDelta;
    // The knob's own object.
    ObjectRef joyTrans;
    // Knob distance from rest.
    float distanceSpeed = 0.0f;
    std::vector<std::string> AnimationClipsIdle;
    std::vector<std::string> AnimationClipsWalk;
    int animIndex = 1;
    // The steered body's mover (both name the same one).
    Ref<CharacterController> controller;
    Ref<CharacterController> controller1;
    Ref<AudioSource> runsound;
    Ref<AudioSource> walksound;
    // Run sound latched over the walk sound.
    bool runn = false;

    // The knob's new position within maxJoyDelta around rest; chooses speed.
    glm::vec3 moveJoyStick();
    // Turn the steered body by the knob and move it through its mover.
    void moveHorseWithRotation();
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

  private:
    // State "Run" on the active state-animated models not already running.
    void play_run_states();
};

}  // namespace triform
