#pragma once
// A showcase bullet: it goes invisible when it reaches the player, and stays so until its
// copy is destroyed.
#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform {

class trailorenembulleTsCRIPT : public Behaviour {
  public:
    static void reflect(TypeBuilder<trailorenembulleTsCRIPT>& t);

    void on_trigger_begin(const CollisionInfo& collision) override;
};

}  // namespace triform
