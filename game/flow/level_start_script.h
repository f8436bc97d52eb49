#pragma once
// A level scene's intro: the robot's kick with its impact, then the play area "level" comes
// on and its level controller takes over. Levels 4 and 5 first wait on their panel.
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/type_builder.h"

namespace triform {

class LevelStartScript : public Behaviour {
  public:
    static void reflect(TypeBuilder<LevelStartScript>& t);

    ObjectRef level;          // the play area, switched on when the intro ends
    ObjectRef idle;           // the intro's robot, with an Animation holding "kicking"
    ObjectRef stuntcube;      // impact effect shown briefly
    ObjectRef welldonepanel;  // shown before the intro of levels 4 and 5
    Ref<AudioSource> hitsound;

    void on_first_frame() override;
    // `triform check`: the play area holds every object a level needs (game/flow/level_contract.h).
    void check(std::vector<std::string>& problems) const;

    // The button of the well-done panel.
    void Welldonee();

    // The intro's steps, in game seconds.
    static constexpr double kBeforeKickSeconds = 5.1;
    static constexpr double kKickSeconds = 0.7;
    static constexpr double kImpactSeconds = 0.7;
    static constexpr double kAfterImpactSeconds = 2.0;
    static constexpr double kIntroSeconds =
        kBeforeKickSeconds + kKickSeconds + kImpactSeconds + kAfterImpactSeconds;

  private:
    Routine intro();
};

}  // namespace triform
