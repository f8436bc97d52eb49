#include "game/player/missle_script_water.h"

namespace triform {

void MissleScriptWater::reflect(TypeBuilder<MissleScriptWater>& t) {
    t.field("speed", &MissleScriptWater::speed)
        .field("explosion", &MissleScriptWater::explosion)
        .field("missleparticle", &MissleScriptWater::missleparticle)
        .field("stop", &MissleScriptWater::stop);
}

void MissleScriptWater::on_first_frame() {
    // Will start the destroy routine.
}

void MissleScriptWater::on_frame() {
    // Will unless stopped, move forward by speed x frame time.
}

void MissleScriptWater::on_collision_begin(const CollisionInfo& /*collision*/) {
    // Will stop, hide the flight effect, explode, disable mesh renderer and box collider.
}

Routine MissleScriptWater::destroy() {
    // Will wait 3 s, deactivate.
    co_return;
}

}  // namespace triform
