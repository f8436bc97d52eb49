#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>

namespace triform {

void Image::reflect(TypeBuilder<Image>& t) {
    t.field("color", &Image::color)
        .field("picture", &Image::picture)
        .property("fillAmount", &Image::fill_amount, &Image::set_fill_amount)
        .field("fillMethod", &Image::fill_method)
        .field("fillOrigin", &Image::fill_origin)
        .field("fillClockwise", &Image::fill_clockwise)
        .field("raycastTarget", &Image::raycast_target);
}

void Image::set_fill_amount(float amount) {
    // NaN (a division by a zero maximum in a behaviour) reads as empty rather than poisoning
    // the renderer.
    fill_amount_ = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f);
}

}  // namespace triform
