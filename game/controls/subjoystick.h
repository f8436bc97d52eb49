#pragma once
// The Submarine's on-screen joystick with the Submarine's speeds and motor sound.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"
#include "platform/physics/character_controller.h"

namespace triform {

class subjoystick : public Behaviour {
  public:
    static void reflect(TypeBuilder<subjoystick>& t);

    // A finger holds the stick (shared by every Submarine joystick).
    static inline bool isJoyStickTouched = false;

    // Bodies the joystick can steer; it steers the first.
    std::vector<ObjectRef> player;
    // Clip player for the idle list and the jump length.
    ObjectRef player1;
    ObjectRef runingsound;
    // Fast-run effect with an audio source.
    ObjectRef fastruuning;
    // Motor sound.
    Ref<AudioSource> submotor;
    // The knob is low.
    bool isMovingBackWard = false;
    bool isrunning = false;
    // Index of the claiming touch in the frame's touch list.
    int touchToWatch = -1;
    // Speed factor chosen from the knob's distance.
    float speed = 1.0f;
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
    // Scene setting, at least four entries.
    std::vector<std::string> AnimationClipsIdle;
    std::vector<std::string> AnimationClipsWalk;
    int animIndex = 1;
    Ref<CharacterController> controller;
    Ref<CharacterController> controller1;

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
    // Idle clip at animIndex on player1; animIndex cycles 1, 2, 3.
    void runIdleAnim();
    // With 1, set the speed of clip "run" to 1.
    void runWalkAnim(int animIndexX);

    void on_first_frame() override;
    void on_frame() override;
    void on_physics_step() override;

  private:
};

}  // namespace triform
