#pragma once
// The Robot's punch: the body's punch animation, a strike on every enemy within 3 units, and
// the controls locked until the body has recovered.
#include "platform/core/routine.h"

namespace triform {

class RobotBodies;
class RobotHandler;

class RobotPunch {
  public:
    RobotPunch(RobotHandler& robot, RobotBodies& bodies) : robot_(robot), bodies_(bodies) {}

    // Starts the punch as the handler's routine "Punchh".
    void start();

  private:
    Routine run();

    RobotHandler& robot_;
    RobotBodies& bodies_;
};

}  // namespace triform
