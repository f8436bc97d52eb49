#pragma once
// The gait an AI behaviour asks its movement controller for.
#include <utility>

#include "platform/core/field_codec.h"

namespace triform {

enum class MovementState { None = 0, Walking = 1, Running = 2, Stealth = 3 };

template <>
struct EnumNames<MovementState> {
    static constexpr std::pair<MovementState, const char*> values[] = {
        {MovementState::None, "None"},
        {MovementState::Walking, "Walking"},
        {MovementState::Running, "Running"},
        {MovementState::Stealth, "Stealth"},
    };
};

}  // namespace triform
