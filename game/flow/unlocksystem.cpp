#include "game/flow/unlocksystem.h"

#include "game/flow/stored_progress.h"
#include "platform/audio/audio_runtime.h"
#include "platform/core/content_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/store/current_store.h"
#include "platform/ui/button.h"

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

namespace {

// The level button a lock covers: the lock overlay sits on its button, which is named like
// the scene it loads.
Button* button_under(const levels& entry) {
    SceneObject* lock = entry.locks.get();
    SceneObject* parent = lock != nullptr ? lock->parent() : nullptr;
    return parent != nullptr ? parent->get_component<Button>() : nullptr;
}

}  // namespace

// The first entry is level 1, always open by the stored level: its lock is only shown when
// its scene is missing. A locked button ignores taps (the lock alone would let a tap through
// to the button under it), and so does a button whose scene the build does not hold.
void unlocksystem::lock_pass() {
    const ContentSource* content = engine().content();
    for (std::size_t i = 0; i < level.size(); ++i) {
        levels& entry = level[i];
        Button* button = button_under(entry);
        const bool missing =
            button != nullptr && content != nullptr && !content->has_scene(button->object().name());
        const int stored = current_store().get_int(stored_keys::kLevel, 0);
        const bool locked = i > 0 && stored < entry.levelnum;
        if (entry.locks && (i > 0 || missing)) {
            entry.locks->set_active(locked || missing);
        }
        if (button != nullptr) {
            button->interactable = !locked && !missing;
        }
        if (i > 0 && !locked) {
            // The level this entry opens, so that the next reward stores the one after it.
            highestUnlocked = static_cast<int>(i) + 1;
        }
    }
}

}  // namespace triform
