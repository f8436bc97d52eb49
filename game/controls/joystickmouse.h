#pragma once
// The mouse-driven variant of the Robot's joystick; the Robot controller switches it off.
// Declares what the rest of the game calls; completed with the mouse-control work.
#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform {

class joystickmouse : public Behaviour {
  public:
    static void reflect(TypeBuilder<joystickmouse>& t);
};

}  // namespace triform
