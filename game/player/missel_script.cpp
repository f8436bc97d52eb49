#include "game/player/missel_script.h"

namespace triform {

void MisselScript::reflect(TypeBuilder<MisselScript>& t) {
    t.field("speed", &MisselScript::speed)
        .field("explosion", &MisselScript::explosion)
        .field("missleparticle", &MisselScript::missleparticle)
        .field("stop", &MisselScript::stop);
}

void MisselScript::on_frame() {
    // Will unless stopped, move forward by speed x frame time.
}

void MisselScript::on_collision_begin(const CollisionInfo& /*collision*/) {
    // Will stop, hide the flight effect; unless an enemy, explode and start disable.
}

Routine MisselScript::disable() {
    // Will hide the mesh, wait 3.3 s, hide the explosion, deactivate.
    co_return;
}

}  // namespace triform
