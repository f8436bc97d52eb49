#pragma once
// The armed Robot's joystick for a mouse as well as a finger, driven every frame; the Z key
// runs while held down.
#include <glm/vec3.hpp>

#include "game/controls/mouse_joystick.h"

namespace triform {

class PlayerJoyStickMouse1 : public MouseJoystick {
  public:
    static void reflect(TypeBuilder<PlayerJoyStickMouse1>& t);

    PlayerJoyStickMouse1() : MouseJoystick(stick_settings::kArmedWalkMouse) {}

    // The knob is held (one flag for every instance).
    static inline bool isJoyStickTouched = false;
    // The steered body.
    ObjectRef player;
    // The three Robot models, set by the scene.
    ObjectRef robot;
    ObjectRef robot2;
    ObjectRef robot3;
    ObjectRef gun;
    // The gun's walking pose.
    ObjectRef emptygamobj;
    glm::vec3 gunstartposition{0.0f};
    int animIndex = 1;
    // Inherited: the knob's fields, the mover `controller`, TouchPosition and fingerId.

    // The knob's new position within maxJoyDelta around rest; chooses speed.
    glm::vec3 moveJoyStick();
    // Inherited from TouchJoystick: moveHorseWithRotation (its turn grows with the speed).
    void runactive();
    void runUpactive();
    // Gun back to start, shoot-idle animations; animIndex cycles 1, 2.
    void runIdleAnim();
    // 0, 1: gun walking pose and shoot-walk; 2: run animations while running.
    void runWalkAnim(int animIndexX);

    void on_first_frame() override;
    void on_frame() override;

  protected:
    SceneObject* steered_body() const override { return player.get(); }
};

}  // namespace triform
