#pragma once
// One line of text in its element's rect: labels, coin counts, timers.
#include <string>

#include "platform/core/component.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"

namespace triform {

enum class TextAlignment { Left, Center, Right };

template <>
struct EnumNames<TextAlignment> {
    static constexpr std::pair<TextAlignment, const char*> values[] = {
        {TextAlignment::Left, "Left"},
        {TextAlignment::Center, "Center"},
        {TextAlignment::Right, "Right"},
    };
};

class Text : public Component {
  public:
    static void reflect(TypeBuilder<Text>& t);

    std::string text;
    float font_size = 14.0f;  // reference pixels; the canvas scales it
    Color color;
    TextAlignment alignment = TextAlignment::Left;
    bool bold = false;
    bool raycast_target = true;
};

}  // namespace triform
