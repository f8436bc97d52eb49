#pragma once
// The Shark form's weapons and its in-water controls.
// Declares what the rest of the game calls; completed with the Shark form work.
#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"

namespace triform {

class SharkMovement : public Behaviour {
  public:
    static void reflect(TypeBuilder<SharkMovement>& t);

    // The live instance.
    static inline Ref<SharkMovement> sharkHandler{};
};

}  // namespace triform
