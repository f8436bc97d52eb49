#include "game/flow/shop.h"

namespace triform {

void Shop::reflect(TypeBuilder<Shop>& t) {
    (void)t;  // no fields or operations yet
}

}  // namespace triform
