#pragma once
// The Robot's area damage (a punch, a jump's landing shock): every enemy closer than the
// reach to the "Player" object takes the strike.
namespace triform {

class Scene;

// Each enemy with a strike target within `reach` takes take_strike(bar_drop, health_factor);
// nothing happens without a "Player" object.
void strike_enemies_near_player(Scene& scene, float reach, float bar_drop, float health_factor);

}  // namespace triform
