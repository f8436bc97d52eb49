/*
 * Runs the level's ending as a single coroutine: start_once() guards it with a flag, and run()
 * works through the steps in order, suspending once between hiding the HUD and showing the
 * results. The rating part settles the panel's box, and the stored level is touched last.
 */
#include "game/flow/general_completion.h"

#include <string>

#include "game/common/find_object.h"
#include "game/common/names.h"
#include "game/common/stored_keys.h"
#include "game/flow/general.h"
#include "game/flow/general_exits.h"
#include "game/flow/general_rating.h"
#include "game/flow/interstitial_ads.h"
#include "game/flow/stored_progress.h"
#include "platform/audio/audio_runtime.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/store/current_store.h"

namespace triform {

namespace {

constexpr double kDelaySeconds = 2.0;

}  // namespace

void GeneralCompletion::start_once() {
    if (started_) {
        return;
    }
    // Set before the routine starts, so later calls return early however long the delay still has
    // to run.
    started_ = true;
    level_.start_routine("completion", run());
}

Routine GeneralCompletion::run() {
    objects::set_all_active(level_.canvass, false);
    objects::set_all_active(level_.joysticks, false);
    co_await wait_seconds(kDelaySeconds);

    SceneObject* ads = FindObject::FindInScene(level_.scene(), object_names::kAds);
    if (auto* interstitial = ads != nullptr ? ads->get_component<InterstitialAds>() : nullptr) {
        interstitial->ShowInter();
    } else {
        log::error("General: no InterstitialAds on \"{}\" for the level-complete interstitial",
                   object_names::kAds);
    }
    objects::set_active(level_.map, false);
    objects::set_active(level_.levelcompPanel, true);
    // Compared as text: the prompt opens for the scene named "1" and no other.
    const std::string current = exits_.active_scene_name();
    if (current == "1") {
        objects::set_active(level_.rateuspanal, true);
    }
    // Must follow the line that opens the prompt, because it reads whether the prompt is showing.
    rating_.stack_prompt();
    level_.engine().set_time_scale(0.0f);
    Audio::set_paused(true);

    // The level is read before and after the advance, so the store is saved only when the value
    // changed.
    KeyValueStore& store = current_store();
    const int stored_before = store.get_int(stored_keys::kLevel, 0);
    advance_stored_level(current);
    if (store.get_int(stored_keys::kLevel, 0) != stored_before && !store.save()) {
        log::error("General: saving the unlocked level failed");
    }
}

}  // namespace triform
