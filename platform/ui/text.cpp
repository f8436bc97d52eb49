/*
 * Registers the label's fields under the key names scene data uses, such as "fontSize" for
 * font_size.
 */
#include "platform/ui/text.h"

namespace triform {

void Text::reflect(TypeBuilder<Text>& t) {
    t.field("text", &Text::text)
        .field("fontSize", &Text::font_size)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment)
        .field("bold", &Text::bold)
        .field("raycastTarget", &Text::raycast_target);
}

}  // namespace triform
