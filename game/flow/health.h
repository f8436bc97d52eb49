#pragma once
// A pickup that adds to a health bar when the player touches it.
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"
#include "platform/ui/image.h"

namespace triform {

class Health : public Behaviour {
  public:
    static void reflect(TypeBuilder<Health>& t);

    // The bar image it fills.
    Ref<Image> Healthbar;
    // Optional: played on pickup (a source that outlives the pickup, which is destroyed).
    Ref<AudioSource> pickupsound;

    void on_trigger_begin(const CollisionInfo& info) override;
};

}  // namespace triform
