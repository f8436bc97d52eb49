#pragma once
// Turns a player death into the level-fail panel and revives the player after a rewarded video.
#include <vector>

#include "game/common/slots.h"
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
    static inline bool& dead = slots::player_dead;
    // Just revived: the forms hold their bars full.
    static inline bool ReviveImmunity = false;

    // The level-fail panel; its descendant "loading" shows while a scene loads.
    ObjectRef levelfailpanel;
    // The three form HUD canvases (Shark, Submarine, Robot), found on creation.
    std::vector<ObjectRef> canvass;
    // The four joysticks (Robot, zoom, Shark, Submarine), found on creation.
    std::vector<ObjectRef> joysticks;

    // Hides the HUD, then freezes the game behind the level-fail panel.
    void Levelfail();
    // Brings the player back after a finished revive video, with five seconds of immunity.
    void Reviving();

    void on_created() override;

  private:
    Routine level_fail();
    Routine revive();
    Routine immunity();

    // Undoes the hiding of the Shark's and the Submarine's models done at their death.
    void restore_form_models();
    // Every form's bar full, the inactive forms' bars included.
    void fill_every_bar();
};

}  // namespace triform
