#pragma once
// Turns a player death into the level-fail panel and revives the player after a rewarded video.
// Declares what the rest of the game calls; completed with the level-failure and revive work.
#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"

namespace triform {

class GameOverManager : public Behaviour {
  public:
    static void reflect(TypeBuilder<GameOverManager>& t);

    // The live instance.
    static inline Ref<GameOverManager> THIS{};
    // The player has died and not been revived.
    static inline bool dead = false;
    // Just revived: the forms hold their bars full.
    static inline bool ReviveImmunity = false;

    // The level-fail panel; its descendant "loading" shows while a scene loads.
    ObjectRef levelfailpanel;
};

}  // namespace triform
