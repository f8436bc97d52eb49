#pragma once
// The level selection's locks: every button past the first shows its lock until the stored
// "Level" reaches the button's level number. A rewarded video may open one more level.
#include <vector>

#include "game/flow/levels.h"
#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform {

class unlocksystem : public Behaviour {
  public:
    static void reflect(TypeBuilder<unlocksystem>& t);

    std::vector<levels> level;  // one entry per level button, level 1 first
    bool a = false;             // a rewarded unlock is pending
    int highestUnlocked = 1;    // highest open level: a reward stores the one after it

    void on_first_frame() override;
    void on_frame() override;

    void RewardUser();
    void VideoResume();

  private:
    void lock_pass();
};

}  // namespace triform
