#include "game/flow/player_death.h"

namespace triform {

void PlayerDeath::reflect(TypeBuilder<PlayerDeath>& t) {
    (void)t;  // no fields or operations yet
}

}  // namespace triform
