/*
 * Places a picture by a normalized point plus an inset and tests touches against the resulting
 * rect. area and scale both ask scales_with_screen, so the safe area goes with scaling and the
 * whole screen with a scale of 1.
 */
#include "platform/ui/screen_element.h"

#include <glm/common.hpp>

#include "platform/ui/canvas.h"
#include "platform/ui/ui_layout.h"

namespace triform {

void ScreenElement::reflect(TypeBuilder<ScreenElement>& t) {
    t.field("position", &ScreenElement::position)
        .field("pixelInset", &ScreenElement::pixel_inset)
        .field("picture", &ScreenElement::picture)
        .field("color", &ScreenElement::color)
        .field("referenceResolution", &ScreenElement::reference_resolution);
}

float ScreenElement::scale(const UiScreen& screen) const {
    if (!scales_with_screen()) {
        return 1.0f;
    }
    return reference_scale(reference_resolution, screen.safe().size, ScreenMatchMode::Expand, 0.0f);
}

PixelRect ScreenElement::area(const UiScreen& screen) const {
    return scales_with_screen() ? screen.safe() : screen.full();
}

glm::vec2 ScreenElement::normalized(glm::vec2 pixel, const UiScreen& screen) const {
    const PixelRect rect = area(screen);
    // Counting at least one pixel per axis avoids dividing by zero on an empty area.
    return (pixel - rect.min) / glm::max(rect.size, glm::vec2(1.0f));
}

PixelRect ScreenElement::pixel_rect(const UiScreen& screen) const {
    const PixelRect where = area(screen);
    const float s = scale(screen);
    PixelRect rect;
    // With a safe area of 1000x500 starting at (100, 0), reference 500x250, position (0.5, 0) and
    // inset (-32, 10, 64, 64), the scale is 2, the corner (536, 20) and the size 128x128.
    rect.min = where.min + position * where.size + glm::vec2(pixel_inset.x, pixel_inset.y) * s;
    rect.size = glm::vec2(pixel_inset.z, pixel_inset.w) * s;
    return rect;
}

bool ScreenElement::hit_test(glm::vec2 pixel, const UiScreen& screen) const {
    return pixel_rect(screen).contains(pixel);
}

bool ScreenElement::hit_test(glm::vec2 pixel) const {
    return hit_test(pixel, current_screen(engine()));
}

}  // namespace triform
