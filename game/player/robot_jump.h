#pragma once
// The Robot's jump: a 0.8 s climb that moves the root itself (its mover held off, the
// joystick and the move buttons locked), a fall under the motor's gravity, and a landing
// shock on every enemy within 11 units.
#include "platform/core/routine.h"

namespace triform {

class RobotBodies;
class RobotHandler;

class RobotJump {
  public:
    RobotJump(RobotHandler& robot, RobotBodies& bodies) : robot_(robot), bodies_(bodies) {}

    // Raises fazooltareen, starts the climb unless a jump is under way, and starts the
    // handler's routine "jumpp".
    void start();
    // Every frame: while the climb runs, the root rises and moves forward.
    void climb(float dt);

  private:
    // End the climb at 0.8 s, landing at 1.25 s, shock at 1.75 s, controls back at 2.5 s.
    Routine run();
    // The climb moves the root itself: its mover stays off so the motor's gravity waits.
    void hold_mover();

    RobotHandler& robot_;
    RobotBodies& bodies_;
};

}  // namespace triform
