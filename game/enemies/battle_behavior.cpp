#include "game/enemies/battle_behavior.h"

namespace triform {

void BattleBehavior::reflect(TypeBuilder<BattleBehavior>& t) {
    (void)t;  // no fields or operations yet
}

}  // namespace triform
