#pragma once
// A tuning value drawn at random from a range each time it is used (seconds per walk, length
// of a step). Scenes write it as {"from": 2, "to": 5}.
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/field_codec.h"

namespace triform {

struct RandomVarianceFloat {
    // Decimal places NextValue(digits) can round to.
    static constexpr int kMinDigits = 0;
    static constexpr int kMaxDigits = 15;

    RandomVarianceFloat() = default;
    RandomVarianceFloat(float from_value, float to_value) : from(from_value), to(to_value) {}

    // `from` itself when the range is a single value (no random number is drawn), otherwise
    // a uniform value between the ends, both included.
    float NextValue() const;
    // The same, rounded half to even. Digits outside 0..15 are logged and clamped into it.
    float NextValue(int digits) const;

    float from = 0.0f;
    float to = 0.0f;

    friend bool operator==(const RandomVarianceFloat&, const RandomVarianceFloat&) = default;
};

template <>
struct FieldCodec<RandomVarianceFloat> {
    static std::string type_name() { return "random range"; }
    static nlohmann::json encode(const RandomVarianceFloat& value) {
        return {{"from", value.from}, {"to", value.to}};
    }
    // An object with the numbers "from" and "to"; a missing end keeps its current value.
    static bool decode(const nlohmann::json& j, RandomVarianceFloat& out, const RefContext&,
                       std::string& error);
};

}  // namespace triform
