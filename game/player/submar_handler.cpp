#include "game/player/submar_handler.h"

namespace triform {

void SubmarHandler::reflect(TypeBuilder<SubmarHandler>& t) {
    t.static_field("subHandler", &SubmarHandler::subHandler);
}

}  // namespace triform
