#pragma once
// Places a user-interface element inside its parent's rect. The anchors are fractions of
// the parent rect (min and max corners); the pivot is the fraction of the element that sits
// at anchoredPosition from the anchors' reference point; sizeDelta is what the element adds
// to the distance between its anchors. Positions and sizes are in the canvas's reference
// pixels. The element's own z rotation (local Euler z, degrees) turns its quad about the
// pivot; it does not move its children.
#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/type_builder.h"
#include "platform/ui/pixel_rect.h"

namespace triform {

class UiRect : public Component {
  public:
    static void reflect(TypeBuilder<UiRect>& t);

    glm::vec2 anchor_min{0.5f};
    glm::vec2 anchor_max{0.5f};
    glm::vec2 pivot{0.5f};
    glm::vec2 anchored_position{0.0f};
    glm::vec2 size_delta{100.0f};

    // The element's rect in screen pixels inside `parent`, with `scale` screen pixels per
    // reference pixel.
    PixelRect place_in(const PixelRect& parent, float scale) const;
};

}  // namespace triform
