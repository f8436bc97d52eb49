#pragma once
// Turns its object at a steady rate: the demo scene's sign of life.
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform {

class Spinner : public Behaviour {
  public:
    glm::vec3 degreesPerSecond{0.0f, 90.0f, 0.0f};

    void on_frame() override;

    static void reflect(TypeBuilder<Spinner>& t) {
        t.field("degreesPerSecond", &Spinner::degreesPerSecond);
    }
};

}  // namespace triform
