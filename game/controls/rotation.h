#pragma once
// Spins its object at a constant rate: axis weights times a speed factor.
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform {

class Rotation : public Behaviour {
  public:
    static void reflect(TypeBuilder<Rotation>& t);

    // Weights of the object's own axes.
    glm::vec3 RotateAmount{0.0f};
    // Degrees per second per unit of weight.
    float forwardSpeed = 25.0f;

    void on_frame() override;
};

}  // namespace triform
