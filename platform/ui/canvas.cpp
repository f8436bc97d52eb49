/*
 * Works out how many screen pixels one reference pixel takes. Canvas::scale_for picks the screen
 * size that suits the mode and hands it to reference_scale, which needs no canvas.
 */
#include "platform/ui/canvas.h"

#include <algorithm>
#include <cmath>

namespace triform {

void Canvas::reflect(TypeBuilder<Canvas>& t) {
    t.field("sortOrder", &Canvas::sort_order)
        .field("referenceResolution", &Canvas::reference_resolution)
        .field("screenMatchMode", &Canvas::screen_match_mode)
        .field("matchWidthOrHeight", &Canvas::match_width_or_height);
}

float reference_scale(glm::vec2 reference, glm::vec2 screen, ScreenMatchMode mode,
                      float match_width_or_height) {
    // A broken reference size in scene data must not turn every rect into NaN.
    if (!(reference.x > 0.0f) || !(reference.y > 0.0f) || !(screen.x > 0.0f) ||
        !(screen.y > 0.0f)) {
        // The negated tests send NaN sizes here too.
        return 1.0f;
    }
    const float width_ratio = screen.x / reference.x;
    const float height_ratio = screen.y / reference.y;
    if (mode == ScreenMatchMode::Expand) {
        return std::min(width_ratio, height_ratio);
    }
    const float match = std::clamp(match_width_or_height, 0.0f, 1.0f);
    const float width_log = std::log2(width_ratio);
    const float height_log = std::log2(height_ratio);
    // Blending the logarithms weights the ratios evenly: 1280x720 shown on 2560x720 has ratios 2
    // and 1, so a match of 0.5 gives 2^0.5, about 1.41.
    return std::exp2(width_log + (height_log - width_log) * match);
}

float Canvas::scale_for(const UiScreen& screen) const {
    // Expand fits the safe area; the other mode scales by the whole screen.
    const glm::vec2 size =
        screen_match_mode == ScreenMatchMode::Expand ? screen.safe().size : glm::vec2(screen.size);
    return reference_scale(reference_resolution, size, screen_match_mode, match_width_or_height);
}

}  // namespace triform
