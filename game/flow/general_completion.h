#pragma once
// The level's completion, once every enemy is down: the HUD hides, and 2 s later the
// interstitial shows, then the level-complete panel (with the rate prompt after level 1) over a
// frozen level, and the next level is unlocked and saved.
#include "platform/core/routine.h"

namespace triform {

class General;
class GeneralExits;
class GeneralRating;

class GeneralCompletion {
  public:
    GeneralCompletion(General& level, GeneralExits& exits, GeneralRating& rating)
        : level_(level), exits_(exits), rating_(rating) {}

    // When the level is created: not completed yet.
    void reset() { started_ = false; }
    // Starts the handler's routine "completion", at most once per level.
    void start_once();

  private:
    Routine run();

    General& level_;
    GeneralExits& exits_;
    GeneralRating& rating_;
    bool started_ = false;
};

}  // namespace triform
