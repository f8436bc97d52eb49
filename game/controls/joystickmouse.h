#pragma once
// The Robot's joystick for a mouse as well as a finger: the primary button (or, on a phone,
// a finger on the knob) holds it, every frame the knob follows the pointer and turns and
// moves the body. It sits on the Robot's joystick object beside `joystick`; the platform
// decides which of the two acts (acting_stick.h).
#include <string>
#include <vector>

#include "game/controls/mouse_joystick.h"

namespace triform {

class joystickmouse : public MouseJoystick {
  public:
    static void reflect(TypeBuilder<joystickmouse>& t);

    joystickmouse() : MouseJoystick(stick_settings::kRobotMouse) {}

    // The knob is held (per instance).
    bool isJoyStickTouched = false;
    // Bodies the joystick can steer; it steers the first.
    std::vector<ObjectRef> player;
    // The Robot models "Idle" (clip player), "SciFiWarriorHP" and "Robot1" (state
    // animators), found on the first frame.
    ObjectRef player1;
    ObjectRef player2;
    ObjectRef player3;
    // On while the knob is in the walk band.
    ObjectRef runingsound;
    std::vector<std::string> AnimationClipsIdle;
    std::vector<std::string> AnimationClipsWalk;
    int animIndex = 1;
    // Inherited: the knob's fields, the mover `controller`, TouchPosition and fingerId.

    // The knob's new position within maxJoyDelta around rest; chooses speed.
    glm::vec3 moveJoyStick();
    // Inherited from TouchJoystick: moveHorseWithRotation.
    // Speed 5, the "Jump" clip; the body's motor lets go of its jump input after the clip.
    void JumpButtonClickListener();
    // The idle clip and states.
    void runIdleAnim();
    // With 1: the "run" clip and the "Run" states.
    void runWalkAnim(int animIndexX);

    void on_first_frame() override;
    void on_frame() override;

  protected:
    SceneObject* steered_body() const override;

  private:
    Routine release_jump();
};

}  // namespace triform
