#include "game/flow/unlocksystem.h"

#include "game/flow/stored_progress.h"
#include "platform/audio/audio_runtime.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/current_store.h"

namespace triform {

void unlocksystem::reflect(TypeBuilder<unlocksystem>& t) {
    t.field("level", &unlocksystem::level)
        .field("a", &unlocksystem::a)
        .field("highestUnlocked", &unlocksystem::highestUnlocked)
        .op("RewardUser", &unlocksystem::RewardUser)
        .op("VideoResume", &unlocksystem::VideoResume);
}

void unlocksystem::on_first_frame() {
    lock_pass();
}

void unlocksystem::on_frame() {
    if (!a) {
        return;
    }
    engine().set_time_scale(1.0f);
    Audio::set_paused(false);
    KeyValueStore& store = current_store();
    store.set_int(stored_keys::kLevel, highestUnlocked + 1);
    // A paid-for unlock must survive the app being closed right after the video.
    if (!store.save()) {
        log::error("unlocksystem: saving the rewarded unlock failed");
    }
    lock_pass();
    a = false;
}

void unlocksystem::RewardUser() {
    a = true;
}

void unlocksystem::VideoResume() {}

// The first entry is level 1, always open: its lock is never touched.
void unlocksystem::lock_pass() {
    for (std::size_t i = 1; i < level.size(); ++i) {
        const int stored = current_store().get_int(stored_keys::kLevel, 0);
        levels& entry = level[i];
        const bool locked = stored < entry.levelnum;
        if (entry.locks) {
            entry.locks->set_active(locked);
        }
        if (!locked) {
            // The level this entry opens, so that the next reward stores the one after it.
            highestUnlocked = static_cast<int>(i) + 1;
        }
    }
}

}  // namespace triform
