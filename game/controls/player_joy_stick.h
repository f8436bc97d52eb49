#pragma once
// The Robot's joystick while walking with its gun raised; driven every frame.
#include <glm/vec3.hpp>

#include "game/controls/touch_joystick.h"
#include "platform/audio/audio_source.h"

namespace triform {

class PlayerJoyStick : public TouchJoystick {
  public:
    static void reflect(TypeBuilder<PlayerJoyStick>& t);

    PlayerJoyStick() : TouchJoystick({.speed = 1.0f, .playerSpeed = 0.0f}) {}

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
    glm::vec3 gunstartposition{0.0f};
    // A finger holds this stick (per instance).
    bool isJoyStickTouched = false;
    // Inherited from TouchJoystick: the knob's fields and the mover `controller`.
    int animIndex = 1;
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
