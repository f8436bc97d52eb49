#pragma once
// Spins its object at a constant rate (effects and pickups that turn on the spot).
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform {

class particlerotate : public Behaviour {
  public:
    static void reflect(TypeBuilder<particlerotate>& t);

    // Degrees per second about the object's own axes.
    glm::vec3 speed{0.0f};

    void on_frame() override;
};

}  // namespace triform
