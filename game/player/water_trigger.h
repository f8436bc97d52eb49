#pragma once
// A level's water volume: while the player is inside, the in-water controls and effects show.
#include <vector>

#include "game/common/slots.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/collision_info.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"

namespace triform {

class WaterTrigger : public Behaviour {
  public:
    static void reflect(TypeBuilder<WaterTrigger>& t);

    // The "Player"-tagged object is inside the water volume.
    static inline bool& activesunbtn = slots::in_water;

    // Submarine transformation buttons (entries 0 and 1).
    std::vector<ObjectRef> subtranbtn;
    // Shark transformation buttons (entries 0 and 1).
    std::vector<ObjectRef> sharktranbtn;
    // Optional bubble effect.
    ObjectRef bubbles;
    // City scenery, hidden while in water.
    ObjectRef city;
    // Water sound, enabled only in water.
    Ref<AudioSource> watersp;
    // Optional: played as the player goes into the water.
    Ref<AudioSource> splash;

    void on_first_frame() override;
    void on_frame() override;
    void on_trigger_begin(const CollisionInfo& collision) override;
    void on_trigger_end(const CollisionInfo& collision) override;

  private:
    // The city hides and the water sound plays exactly while in water.
    void set_in_water(bool in_water);
};

}  // namespace triform
