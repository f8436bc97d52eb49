/*
 * Reads and writes progress through the current store, fetched anew on each call, so no state is
 * kept here. Flags and the unlocked level are both plain integers.
 */
#include "game/flow/stored_progress.h"

#include "platform/core/log.h"
#include "platform/store/current_store.h"

namespace triform {

bool StoredBool::GetBool(std::string_view key) {
    return current_store().get_int(key, 0) == 1;
}

void StoredBool::SetBool(std::string_view key, bool state) {
    current_store().set_int(key, state ? 1 : 0);
}

int level_number_of_scene(std::string_view scene_name) {
    if (scene_name.empty()) {
        return 0;
    }
    // Unsigned, so names starting with a multi-byte character do not give a negative level.
    return static_cast<unsigned char>(scene_name.front()) - '0';
}

void advance_stored_level(std::string_view scene_name) {
    if (scene_name.empty()) {
        log::error("level progress: finished scene has no name; stored level left as it is");
        return;
    }
    int finished = level_number_of_scene(scene_name);
    KeyValueStore& store = current_store();
    // After finishing level 3, a stored 2 or 3 becomes 4, while a stored 7 fails the test and
    // stays 7.
    if (store.get_int(stored_keys::kLevel, 0) <= finished) {
        store.set_int(stored_keys::kLevel, finished + 1);
    }
}

}  // namespace triform
