#pragma once
// A continuous blast: every frame, every physics body within `radius` is pushed away from
// the object's position.
#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform {

class ParticlDetec : public Behaviour {
  public:
    static void reflect(TypeBuilder<ParticlDetec>& t);

    float radius = 5.0f;
    float power = 10.0f;

    void on_frame() override;
};

}  // namespace triform
