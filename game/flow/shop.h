#pragma once
// The in-level shop spawned from the resource "Shop": robots, guns, health items, coins.
// Declares what the rest of the game calls; completed with the shop work.
#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform {

class Shop : public Behaviour {
  public:
    static void reflect(TypeBuilder<Shop>& t);
};

}  // namespace triform
