#pragma once
// A form's health bar: drains on enemy bullets, detects death and hands over to level failure.
// Declares what the rest of the game calls; completed with the player health and death work.
#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform {

class PlayerDeath : public Behaviour {
  public:
    static void reflect(TypeBuilder<PlayerDeath>& t);
};

}  // namespace triform
