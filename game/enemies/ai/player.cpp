/*
 * Publishes the newest player through Instance; the check on destruction keeps an older one from
 * clearing its successor.
 */
#include "game/enemies/ai/player.h"

namespace triform {

Ref<Player> Player::Instance;

void Player::reflect(TypeBuilder<Player>& t) {
    t.static_field("Instance", &Player::Instance);
}

void Player::on_created() {
    Instance = this;
}

void Player::on_destroyed() {
    if (Instance.get() == this) {
        Instance = nullptr;
    }
}

}  // namespace triform
