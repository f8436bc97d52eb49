#pragma once
// Something the player's area attacks (the Robot's punch and landing shock) can hurt. Enemies
// implement it, so the player's code strikes them without depending on the enemies' classes;
// it is found on an object with get_component<StrikeTarget>().
namespace triform {

class StrikeTarget {
  public:
    // Lowers the health bar's fill by `bar_drop` and the health by `health_factor` hits.
    virtual void take_strike(float bar_drop, float health_factor) = 0;

  protected:
    ~StrikeTarget() = default;
};

}  // namespace triform
