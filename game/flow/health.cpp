/*
 * Tops up the health bar on the player's touch, plays the sound if it can, and removes the pickup.
 */
#include "game/flow/health.h"

#include "game/common/names.h"
#include "platform/core/scene.h"

namespace triform {

void Health::reflect(TypeBuilder<Health>& t) {
    t.field("Healthbar", &Health::Healthbar).field("pickupsound", &Health::pickupsound);
}

namespace {
// The bar clamps at full, so a pickup never overfills it.
constexpr float kPickupAmount = 0.2f;
}  // namespace

void Health::on_trigger_begin(const CollisionInfo& info) {
    SceneObject* other = info.other.get();
    // The pending check makes a pickup count once, even if a second touch arrives before its
    // removal.
    if (other == nullptr || other->tag() != tags::kPlayer || object().pending_destroy()) {
        return;
    }
    if (Image* bar = Healthbar.get()) {
        // A bar at 0.5 goes to 0.7; one at 0.9 stops at 1.0.
        bar->set_fill_amount(bar->fill_amount() + kPickupAmount);
    }
    if (AudioSource* sound = pickupsound.get();
        sound != nullptr && sound->is_active_and_enabled()) {
        sound->play();
    }
    scene().destroy(object());
}

}  // namespace triform
