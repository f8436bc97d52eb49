#pragma once
// Random numbers for the game. One generator for the process, seedable so a headless run
// can be repeated exactly.
#include <cstdint>

namespace triform {

class Random {
  public:
    // A float in [min, max] (either order).
    static float Range(float min, float max);
    // An int in [min, max) as the common engines define it (max exclusive; min when equal).
    static int Range(int min, int max);
    static void seed(std::uint64_t seed);
};

// Rounds to `decimals` places, halves to even (0.125 -> 0.12 at 2 places).
float round_to_decimals(float value, int decimals);

}  // namespace triform
