#pragma once
// The Robot's joystick while walking with its gun raised; driven every frame.
#include <glm/vec3.hpp>

#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"
#include "platform/physics/character_controller.h"

namespace triform {

class PlayerJoyStick : public Behaviour {
  public:
    static void reflect(TypeBuilder<PlayerJoyStick>& t);

    // The steered body.
    ObjectRef player;
    // "Idle", found on the first frame.
    ObjectRef robot;
    // "SciFiWarriorHP".
    ObjectRef robot2;
    // "Robot1".
    ObjectRef robot3;
    ObjectRef gun;
    // The gun's walking pose.
    ObjectRef emptygamobj;
    // The gun's local position at start.
    glm::vec3 gunstartposition;
    // A finger holds this stick (per instance).
    bool isJoyStickTouched = false;
    // The knob is low.
    bool isMovingBackWard = false;
    bool isrunning = false;
    // Index of the claiming touch in the frame's touch list.
    int touchToWatch = -1;
    // Speed factor chosen from the knob's distance.
    float speed = 1.0f;
    // Units per second.
    float playerSpeed = 0.0f;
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
    int animIndex = 1;
    Ref<CharacterController> controller;
    // Disabled every frame.
    Ref<AudioSource> runsound;
    Ref<AudioSource> walksound;

    // The knob's new position within maxJoyDelta around rest; chooses speed.
    glm::vec3 moveJoyStick();
    // Turn the steered body by the knob and move it through its mover.
    void moveHorseWithRotation();
    // Gun back to start, shoot-idle animations; animIndex cycles 1, 2.
    void runIdleAnim();
    // 0, 1: gun walking pose and shoot-walk; 2: run animations while running.
    void runWalkAnim(int animIndexX);
    void runactive();
    void runUpactive();
    void runFalseCheck();

    void on_first_frame() override;
    void on_frame() override;
};

}  // namespace triform
