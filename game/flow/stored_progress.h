#pragma once
// The player's progress: flags stored as integers and the rule that unlocks the next level.
#include <string_view>

#include "game/common/stored_keys.h"

namespace triform {

// A flag kept as an integer in the current store.
class StoredBool {
  public:
    // True exactly when the stored integer is 1; absent keys, text and other numbers are false.
    static bool GetBool(std::string_view key);
    // Stores 1 or 0. Does not save: the app saves at its flush points.
    static void SetBool(std::string_view key, bool state);
};

// A level scene's name starts with its number: the character code of the first character
// minus the code of '0'. An empty name gives 0, a number no level has.
int level_number_of_scene(std::string_view scene_name);

// Finishing level n unlocks level n + 1: stores n + 1 when the stored level is n or lower and
// never lowers it (replaying an early level keeps later unlocks). An empty scene name is
// logged and changes nothing. Does not save.
void advance_stored_level(std::string_view scene_name);

}  // namespace triform
