#include "game/player/bullet_control.h"

namespace triform {

void BulletControl::reflect(TypeBuilder<BulletControl>& t) {
    (void)t;  // no fields or operations yet
}

void BulletControl::on_trigger_begin(const CollisionInfo& /*collision*/) {
    // Will a "bullet" object: disable its collider and renderers, destroy it at once.
}

}  // namespace triform
