#pragma once
// The root of one user-interface tree. It covers the whole screen and scales everything
// below it so a layout made for the reference resolution fits any screen. Its elements lay
// out inside the screen's safe area, so controls stay clear of notches and rounded corners;
// a layer stretched over the whole canvas (anchors 0,0 and 1,1, nothing added; or over such
// a layer) covers the whole screen instead, so dim layers and backdrops reach the edges,
// while what lies on it lays out in the safe area again.
#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"
#include "platform/ui/ui_screen.h"

namespace triform {

enum class ScreenMatchMode {
    // Blends (logarithmically) between fitting the width and fitting the height.
    MatchWidthOrHeight,
    // Matches the width on screens narrower than the reference, the height on wider ones:
    // the whole reference layout always fits, and the screen adds room on one axis only.
    Expand,
};

template <>
struct EnumNames<ScreenMatchMode> {
    static constexpr std::pair<ScreenMatchMode, const char*> values[] = {
        {ScreenMatchMode::MatchWidthOrHeight, "MatchWidthOrHeight"},
        {ScreenMatchMode::Expand, "Expand"},
    };
};

class Canvas : public Component {
  public:
    static void reflect(TypeBuilder<Canvas>& t);

    // Canvases draw in ascending order; a higher order is on top and gets touches first.
    int sort_order = 0;
    glm::vec2 reference_resolution{1280.0f, 720.0f};
    ScreenMatchMode screen_match_mode = ScreenMatchMode::MatchWidthOrHeight;
    // MatchWidthOrHeight only: 0 scales with the width, 1 with the height, values between
    // blend the two.
    float match_width_or_height = 0.5f;

    // Reference pixels to screen pixels on this screen (Expand fits the reference into the
    // safe area).
    float scale_for(const UiScreen& screen) const;
};

// The reference scale of `reference` on `screen` in the given mode (1 for broken sizes).
float reference_scale(glm::vec2 reference, glm::vec2 screen, ScreenMatchMode mode,
                      float match_width_or_height);

}  // namespace triform
