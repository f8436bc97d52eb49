#include "platform/ui/screen_element.h"

#include "platform/ui/ui_layout.h"

namespace triform {

void ScreenElement::reflect(TypeBuilder<ScreenElement>& t) {
    t.field("position", &ScreenElement::position)
        .field("pixelInset", &ScreenElement::pixel_inset)
        .field("picture", &ScreenElement::picture)
        .field("color", &ScreenElement::color);
}

PixelRect ScreenElement::pixel_rect(glm::ivec2 screen) const {
    PixelRect rect;
    rect.min = position * glm::vec2(screen) + glm::vec2(pixel_inset.x, pixel_inset.y);
    rect.size = {pixel_inset.z, pixel_inset.w};
    return rect;
}

bool ScreenElement::hit_test(glm::vec2 pixel, glm::ivec2 screen) const {
    return pixel_rect(screen).contains(pixel);
}

bool ScreenElement::hit_test(glm::vec2 pixel) const {
    return hit_test(pixel, current_screen_size(engine()));
}

}  // namespace triform
