/*
 * Draws random numbers from one shared generator, so results depend on the seed and on the order
 * of all draws.
 */
#include "platform/app/random.h"

#include <cmath>
#include <random>

namespace triform {
namespace {

std::mt19937_64& generator() {
    static std::mt19937_64 instance(Random::kDefaultSeed);
    return instance;
}

}  // namespace

float Random::Range(float min, float max) {
    if (min > max) {
        std::swap(min, max);
    }
    // The distribution excludes its upper bound, so the bound moves one float up to let max be
    // drawn; std::min caps the result.
    std::uniform_real_distribution<float> dist(min, std::nextafter(max, max + 1.0f));
    return std::min(dist(generator()), max);
}

int Random::Range(int min, int max) {
    // Range(0, 3) gives 0, 1 or 2. An empty or reversed range returns min without advancing the
    // generator.
    if (max <= min) {
        return min;
    }
    std::uniform_int_distribution<int> dist(min, max - 1);
    return dist(generator());
}

void Random::seed(std::uint64_t seed) {
    generator().seed(seed);
}

std::uint64_t Random::scene_seed(std::uint64_t session, long frame) {
    // splitmix64 of the two: nearby frames give unrelated seeds.
    std::uint64_t z = session + 0x9e3779b97f4a7c15ULL * (static_cast<std::uint64_t>(frame) + 1);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

float round_to_decimals(float value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // nearbyint uses the current rounding mode, which is round-half-to-even by default
    return static_cast<float>(std::nearbyint(static_cast<double>(value) * scale) / scale);
}

}  // namespace triform
