#pragma once
// What the user interface asks the renderer to draw, in order (later commands on top).
// Rects are screen pixels from the bottom-left corner.
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/core/field_codec.h"
#include "platform/ui/image.h"
#include "platform/ui/pixel_rect.h"
#include "platform/ui/text.h"

namespace triform {

struct UiQuad {
    PixelRect rect;
    Color color;          // the element's colour times its button's state tint
    std::string picture;  // path relative to content/; empty is a solid colour
    FillMethod fill_method = FillMethod::Horizontal;
    float fill_amount = 1.0f;  // 0..1; 1 draws the whole quad
    int fill_origin = 0;       // see Image::fill_origin
    bool fill_clockwise = true;
    float rotation_degrees = 0.0f;  // counter-clockwise about the pivot
    glm::vec2 pivot{0.5f};          // fraction of the rect, from its bottom-left corner
};

struct UiText {
    std::string text;
    PixelRect rect;
    float pixel_size = 14.0f;  // font size in screen pixels
    Color color;
    TextAlignment alignment = TextAlignment::Left;
    bool bold = false;
};

enum class UiDrawKind { Quad, Text };

struct UiDrawCommand {
    UiDrawKind kind = UiDrawKind::Quad;
    UiQuad quad;  // when kind is Quad
    UiText text;  // when kind is Text
};

using UiDrawList = std::vector<UiDrawCommand>;

}  // namespace triform
