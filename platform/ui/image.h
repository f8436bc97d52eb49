#pragma once
// A picture (or a solid colour) filling its element's rect, optionally only partly filled:
// health bars fill horizontally, cool-downs fill radially.
#include <string>

#include "platform/core/component.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"

namespace triform {

enum class FillMethod { Horizontal, Vertical, Radial360 };

template <>
struct EnumNames<FillMethod> {
    static constexpr std::pair<FillMethod, const char*> values[] = {
        {FillMethod::Horizontal, "Horizontal"},
        {FillMethod::Vertical, "Vertical"},
        {FillMethod::Radial360, "Radial360"},
    };
};

class Image : public Component {
  public:
    static void reflect(TypeBuilder<Image>& t);

    Color color;
    // Path relative to content/ ("ui/button.png"); empty draws a solid colour.
    std::string picture;
    FillMethod fill_method = FillMethod::Horizontal;
    // Where the fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left.
    int fill_origin = 0;
    bool fill_clockwise = true;  // radial fills only
    // Touches on it stop here instead of reaching buttons drawn below.
    bool raycast_target = true;

    float fill_amount() const { return fill_amount_; }
    // Clamped to 0..1; scene data and runner scripts go through here too.
    void set_fill_amount(float amount);

  private:
    float fill_amount_ = 1.0f;
};

}  // namespace triform
