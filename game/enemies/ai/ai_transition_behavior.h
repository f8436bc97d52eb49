#pragma once
// A small hook an AI behaviour runs when its state is entered and when it is left.
#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform {

class AITransitionBehavior : public Behaviour {
  public:
    virtual void TransitionEnter() = 0;
    virtual void TransitionExit() = 0;
};

}  // namespace triform
