#include "game/player/laser_script.h"

namespace triform {

void LaserScript::reflect(TypeBuilder<LaserScript>& t) {
    t.field("lr", &LaserScript::lr);
}

void LaserScript::on_first_frame() {
    // Will fetch the line renderer on the own object.
}

void LaserScript::on_frame() {
    // Will point 0 at the object, point 1 at the ray hit or forward x 5000.
}

}  // namespace triform
