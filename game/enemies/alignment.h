#pragma once
// Where an overlay square sits on the screen (the radar's corner).
#include <utility>

#include "platform/core/field_codec.h"

namespace triform {

enum class Alignment {
    None = 0,
    LeftTop = 1,
    RightTop = 2,
    LeftBot = 3,
    RightBot = 4,
    MiddleTop = 5,
    MiddleBot = 6
};

template <>
struct EnumNames<Alignment> {
    static constexpr std::pair<Alignment, const char*> values[] = {
        {Alignment::None, "None"},           {Alignment::LeftTop, "LeftTop"},
        {Alignment::RightTop, "RightTop"},   {Alignment::LeftBot, "LeftBot"},
        {Alignment::RightBot, "RightBot"},   {Alignment::MiddleTop, "MiddleTop"},
        {Alignment::MiddleBot, "MiddleBot"},
    };
};

}  // namespace triform
