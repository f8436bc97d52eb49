#pragma once
// The AI state in which an enemy robot fights the player; the enemy's death disables it.
// Declares what the rest of the game calls; completed with the battle AI work.
#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform {

class BattleBehavior : public Behaviour {
  public:
    static void reflect(TypeBuilder<BattleBehavior>& t);
};

}  // namespace triform
