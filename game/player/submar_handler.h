#pragma once
// The Submarine form's weapons.
// Declares what the rest of the game calls; completed with the Submarine form work.
#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"

namespace triform {

class SubmarHandler : public Behaviour {
  public:
    static void reflect(TypeBuilder<SubmarHandler>& t);

    // The live instance.
    static inline Ref<SubmarHandler> subHandler{};
};

}  // namespace triform
