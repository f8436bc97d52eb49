#pragma once
// A picture placed straight on the screen, outside any canvas layout: a point in normalized
// screen units (0..1 from the bottom-left) plus a pixel inset rect around it. The joystick
// knobs move by setting `position` and test touches with hit_test.
//
// With a reference resolution the element scales as a canvas in Expand mode does: the inset
// is in reference pixels (its sizes hold on a screen of that resolution), and `position` is
// a fraction of the screen's safe area, so a knob keeps its size relative to the rest of the
// HUD and stays clear of the notch. Without one (0 x 0) the inset is in screen pixels and the
// position a fraction of the whole screen.
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "platform/core/component.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"
#include "platform/ui/pixel_rect.h"
#include "platform/ui/ui_screen.h"

namespace triform {

class ScreenElement : public Component {
  public:
    static void reflect(TypeBuilder<ScreenElement>& t);

    glm::vec2 position{0.0f};
    // x, y, width, height relative to `position`: screen pixels, or reference pixels when
    // the element has a reference resolution.
    glm::vec4 pixel_inset{0.0f, 0.0f, 64.0f, 64.0f};
    std::string picture;
    Color color;
    glm::vec2 reference_resolution{0.0f};

    bool scales_with_screen() const {
        return reference_resolution.x > 0.0f && reference_resolution.y > 0.0f;
    }
    // Screen pixels per inset pixel on this screen.
    float scale(const UiScreen& screen) const;
    // The rect `position` is a fraction of: the safe area when scaling, else the screen.
    PixelRect area(const UiScreen& screen) const;
    // A pixel as normalized units of that area (the inverse of placing at `position`).
    glm::vec2 normalized(glm::vec2 pixel, const UiScreen& screen) const;

    PixelRect pixel_rect(const UiScreen& screen) const;
    // Geometry only: whether the pixel lies inside the rect on this screen.
    bool hit_test(glm::vec2 pixel, const UiScreen& screen) const;
    // The same on the current screen (the engine's Input screen, else 1280x720).
    bool hit_test(glm::vec2 pixel) const;
};

}  // namespace triform
