#pragma once
// Random numbers for the game. One generator for the process, seeded afresh as each scene
// starts (GameApp) from the session's seed, so a run, or a recording from any scene start,
// repeats exactly.
#include <cstdint>

namespace triform {

class Random {
  public:
    // A float in [min, max] (either order).
    static float Range(float min, float max);
    // An int in [min, max) as the common engines define it (max exclusive; min when equal).
    static int Range(int min, int max);
    static void seed(std::uint64_t seed);
    static constexpr std::uint64_t kDefaultSeed = 0x7269666f726dULL;
    // The seed a scene starting at `frame` gets in a session seeded with `session`.
    static std::uint64_t scene_seed(std::uint64_t session, long frame);
};

// Rounds to `decimals` places, halves to even (0.125 -> 0.12 at 2 places).
float round_to_decimals(float value, int decimals);

}  // namespace triform
