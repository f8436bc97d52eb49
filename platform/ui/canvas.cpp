#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace triform {

void Canvas::reflect(TypeBuilder<Canvas>& t) {
    t.field("sortOrder", &Canvas::sort_order)
        .field("referenceResolution", &Canvas::reference_resolution)
        .field("matchWidthOrHeight", &Canvas::match_width_or_height);
}

float Canvas::scale_for(glm::ivec2 screen) const {
    // A broken reference size in scene data must not turn every rect into NaN.
    if (reference_resolution.x <= 0.0f || reference_resolution.y <= 0.0f || screen.x <= 0 ||
        screen.y <= 0) {
        return 1.0f;
    }
    const float match = std::clamp(match_width_or_height, 0.0f, 1.0f);
    const float width_log = std::log2(static_cast<float>(screen.x) / reference_resolution.x);
    const float height_log = std::log2(static_cast<float>(screen.y) / reference_resolution.y);
    return std::exp2(width_log + (height_log - width_log) * match);
}

}  // namespace triform
