#pragma once
// Ends a short-lived effect copy (a muzzle flash) on its own: nothing else removes it.
#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform {

class EffectLifetime : public Behaviour {
  public:
    static void reflect(TypeBuilder<EffectLifetime>& t);

    // Seconds (scaled) from the copy's creation to its removal.
    float lifetime = 0.1f;

    void on_created() override;
};

}  // namespace triform
