#pragma once
// A picture placed straight on the screen, outside any canvas layout: a point in normalized
// screen units (0..1 from the bottom-left) plus a pixel inset rect around it. The joystick
// knobs move by setting `position` and test touches with hit_test.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "platform/core/component.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"
#include "platform/ui/pixel_rect.h"

namespace triform {

class ScreenElement : public Component {
  public:
    static void reflect(TypeBuilder<ScreenElement>& t);

    glm::vec2 position{0.0f};
    // x, y, width, height in screen pixels, relative to `position`.
    glm::vec4 pixel_inset{0.0f, 0.0f, 64.0f, 64.0f};
    std::string picture;
    Color color;

    PixelRect pixel_rect(glm::ivec2 screen) const;
    // Geometry only: whether the pixel lies inside the rect on a screen of this size.
    bool hit_test(glm::vec2 pixel, glm::ivec2 screen) const;
    // The same on the current screen (the engine's Input screen size, else 1280x720).
    bool hit_test(glm::vec2 pixel) const;
};

}  // namespace triform
