#pragma once
// Drives its object straight ahead along its own forward axis at a constant speed.
#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform {

class Forwod : public Behaviour {
  public:
    static void reflect(TypeBuilder<Forwod>& t);

    // Units per second.
    float speed = 1.0f;

    void on_frame() override;
};

}  // namespace triform
