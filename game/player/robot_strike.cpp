/*
 * Applies one strike to each tagged enemy in reach of the player, skipping enemies that carry no
 * StrikeTarget.
 */
#include "game/player/robot_strike.h"

#include <glm/geometric.hpp>

#include "game/common/names.h"
#include "game/common/strike_target.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace triform {

void strike_enemies_near_player(Scene& scene, float reach, float bar_drop, float health_factor) {
    for (SceneObject* enemy : scene.find_all_with_tag(tags::kEnemy)) {
        SceneObject* player = scene.find_with_tag(tags::kPlayer);
        if (player == nullptr) {
            return;  // nothing is in reach of a missing player
        }
        auto* target = enemy->get_component<StrikeTarget>();
        if (target == nullptr) {
            continue;
        }
        // The limit itself is out of reach: with a reach of 3, an enemy at 2.9 is struck and one
        // at 3.0 is not. Height counts too, as the distance is three-dimensional.
        if (glm::distance(enemy->position(), player->position()) >= reach) {
            continue;
        }
        target->take_strike(bar_drop, health_factor);
    }
}

}  // namespace triform
