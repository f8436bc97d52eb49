#include "game/controls/joystickmouse.h"

namespace triform {

void joystickmouse::reflect(TypeBuilder<joystickmouse>& t) {
    (void)t;  // no fields or operations yet
}

}  // namespace triform
