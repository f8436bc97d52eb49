#include "platform/app/random.h"

#include <cmath>
#include <random>

namespace triform {
namespace {

std::mt19937_64& generator() {
    static std::mt19937_64 instance(0x7269666f726dULL);
    return instance;
}

}  // namespace

float Random::Range(float min, float max) {
    if (min > max) {
        std::swap(min, max);
    }
    std::uniform_real_distribution<float> dist(min, std::nextafter(max, max + 1.0f));
    return std::min(dist(generator()), max);
}

int Random::Range(int min, int max) {
    if (max <= min) {
        return min;
    }
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(generator());
}

void Random::seed(std::uint64_t seed) {
    generator().seed(seed);
}

float round_to_decimals(float value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // nearbyint uses the current rounding mode, which is round-half-to-even by default
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * scale) / scale);
}

}  // namespace triform
