#pragma once
// The root of one user-interface tree. It covers the whole screen and scales everything
// below it so a layout made for the reference resolution fits any screen: the scale blends
// (logarithmically) between fitting the width and fitting the height.
#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/type_builder.h"

namespace triform {

class Canvas : public Component {
  public:
    static void reflect(TypeBuilder<Canvas>& t);

    // Canvases draw in ascending order; a higher order is on top and gets touches first.
    int sort_order = 0;
    glm::vec2 reference_resolution{1280.0f, 720.0f};
    // 0 scales with the width, 1 with the height, values between blend the two.
    float match_width_or_height = 0.5f;

    // Reference pixels to screen pixels on a screen of this size.
    float scale_for(glm::ivec2 screen) const;
};

}  // namespace triform
