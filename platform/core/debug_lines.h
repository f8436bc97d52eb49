#pragma once
// Coloured line segments in world space that scene systems (physics, navigation) offer the
// front end's debug overlay.
#include <glm/vec3.hpp>
#include <vector>

#include "platform/core/field_codec.h"

namespace triform {

struct DebugLine {
    glm::vec3 from{0.0f};
    glm::vec3 to{0.0f};
    Color colour;
};

class DebugLineProvider {
  public:
    virtual ~DebugLineProvider() = default;
    virtual void debug_lines(std::vector<DebugLine>& out) = 0;
};

}  // namespace triform
