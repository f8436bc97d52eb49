#pragma once
// Marks the player's object so AI behaviours find the player without a scene search; the
// last one created is the one in Instance.
#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform {

class Player : public Behaviour {
  public:
    static void reflect(TypeBuilder<Player>& t);

    static Ref<Player> Instance;

    void on_created() override;
    void on_destroyed() override;
};

}  // namespace triform
