#pragma once
// A free-look camera rig: the mouse yaws the object and pitches the main camera (pitch is
// not limited), the movement axes walk the object along its own forward and right
// directions. A plain position change: no collision, no gravity.
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform {

class SimpleFPSController : public Behaviour {
  public:
    static void reflect(TypeBuilder<SimpleFPSController>& t);

    // Units per second.
    float speed = 0.0f;
    // Degrees per unit of the "Mouse X" and "Mouse Y" axes.
    float mouseXSensitivity = 0.0f;
    float mouseYSensitivity = 0.0f;

    // Faces the object along `forward` (world up as up) and levels the main camera.
    void SetForward(glm::vec3 forward);

    void on_frame() override;
};

}  // namespace triform
