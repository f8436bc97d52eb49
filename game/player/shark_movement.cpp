#include "game/player/shark_movement.h"

namespace triform {

void SharkMovement::reflect(TypeBuilder<SharkMovement>& t) {
    t.static_field("sharkHandler", &SharkMovement::sharkHandler);
}

}  // namespace triform
