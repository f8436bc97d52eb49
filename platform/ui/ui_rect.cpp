/*
 * Maps a UiRect's fields to scene data names and computes its pixel rect.
 */
#include "platform/ui/ui_rect.h"

namespace triform {

void UiRect::reflect(TypeBuilder<UiRect>& t) {
    t.field("anchorMin", &UiRect::anchor_min)
        .field("anchorMax", &UiRect::anchor_max)
        .field("pivot", &UiRect::pivot)
        .field("anchoredPosition", &UiRect::anchored_position)
        .field("sizeDelta", &UiRect::size_delta);
}

PixelRect UiRect::place_in(const PixelRect& parent, float scale) const {
    const glm::vec2 anchor_low = parent.min + anchor_min * parent.size;
    const glm::vec2 anchor_high = parent.min + anchor_max * parent.size;
    PixelRect rect;
    // Default fields in a 1280x720 parent at scale 2: both anchors fall on (640, 360), the size is
    // 200x200 and min is (540, 260).
    rect.size = anchor_high - anchor_low + size_delta * scale;
    const glm::vec2 pivot_point =
        anchor_low + (anchor_high - anchor_low) * pivot + anchored_position * scale;
    rect.min = pivot_point - rect.size * pivot;
    return rect;
}

}  // namespace triform
