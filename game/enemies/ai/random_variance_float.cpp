/*
 * Draws values from the range and reads the range from scene data. Both NextValue overloads share
 * one draw, the second rounding its result, and decode takes over a range only as a whole.
 */
#include "game/enemies/ai/random_variance_float.h"

#include <algorithm>

#include "platform/app/random.h"
#include "platform/core/log.h"

namespace triform {

float RandomVarianceFloat::NextValue() const {
    if (from == to) {
        return from;
    }
    return Random::Range(from, to);
}

float RandomVarianceFloat::NextValue(int digits) const {
    // Asking for 20 places gives 15 and asking for -1 gives 0; the draw still goes ahead.
    const int places = std::clamp(digits, kMinDigits, kMaxDigits);
    if (places != digits) {
        log::error("RandomVarianceFloat: {} decimal places is outside {}..{}, rounding to {}",
                   digits, kMinDigits, kMaxDigits, places);
    }
    return round_to_decimals(NextValue(), places);
}

bool FieldCodec<RandomVarianceFloat>::decode(const nlohmann::json& j, RandomVarianceFloat& out,
                                             const RefContext&, std::string& error) {
    if (!j.is_object()) {
        error = "expected {\"from\": number, \"to\": number}, got " + codec_detail::json_kind(j);
        return false;
    }
    // Filled as a copy so that an error part-way leaves out untouched. Reading {"to": 7} over 2..5
    // gives 2..7, and an empty object changes nothing.
    RandomVarianceFloat value = out;
    for (const auto& [key, end] : j.items()) {
        float* target = key == "from" ? &value.from : key == "to" ? &value.to : nullptr;
        if (target == nullptr) {
            error = "unknown key '" + key + "' (expected \"from\" and \"to\")";
            return false;
        }
        if (!end.is_number()) {
            error = key + ": expected a number, got " + codec_detail::json_kind(end);
            return false;
        }
        *target = end.get<float>();
    }
    out = value;
    return true;
}

}  // namespace triform
