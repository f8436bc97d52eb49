/*
 * Schedules the removal of its own object as soon as it is created, treating a negative lifetime
 * as zero.
 */
#include "game/player/effect_lifetime.h"

#include <algorithm>

#include "platform/core/scene.h"

namespace triform {

void EffectLifetime::reflect(TypeBuilder<EffectLifetime>& t) {
    t.field("lifetime", &EffectLifetime::lifetime);
}

void EffectLifetime::on_created() {
    scene().destroy(object(), std::max(0.0, static_cast<double>(lifetime)));
}

}  // namespace triform
