#pragma once
// A coloured line segment in world space for the front end's debug overlay.
#include <glm/vec3.hpp>

#include "platform/core/field_codec.h"

namespace triform {

struct DebugLine {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    Color colour;
};

}  // namespace triform
