/*
 * Plays a timed kick before the player gets control, then switches the play area on and its own
 * object off. Most scenes start the routine on the first frame. Scenes "4" and "5" stop game time
 * and show a panel instead, and the routine starts when that panel's button calls Welldonee. A
 * separate check lists missing scene objects and doesn't take part in play.
 */
#include "game/flow/level_start_script.h"

#include "game/common/find_object.h"
#include "game/flow/level_contract.h"
#include "platform/anim/animation.h"
#include "platform/app/app_services.h"
#include "platform/audio/audio_runtime.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace triform {

namespace {

using objects::set_active;
bool waits_for_panel(std::string_view scene_name);
}  // namespace

void LevelStartScript::reflect(TypeBuilder<LevelStartScript>& t) {
    t.field("level", &LevelStartScript::level)
        .field("idle", &LevelStartScript::idle)
        .field("stuntcube", &LevelStartScript::stuntcube)
        .field("welldonepanel", &LevelStartScript::welldonepanel)
        .field("hitsound", &LevelStartScript::hitsound)
        .op("Welldonee", &LevelStartScript::Welldonee)
        .check(&LevelStartScript::check);
}

// Without a play area there is nothing to search, so the check stops after that one problem.
// Otherwise it gathers them all, so one run shows everything that is missing.
void LevelStartScript::check(std::vector<std::string>& problems) const {
    const SceneObject* play_area = level.get();
    if (play_area == nullptr) {
        problems.push_back("level: no play area set");
        return;
    }
    for (const std::string& missing : missing_level_objects(object().scene(), *play_area)) {
        problems.push_back("level: " + missing);
    }
    if (waits_for_panel(object().scene().name()) && !welldonepanel) {
        problems.push_back("welldonepanel: level " + object().scene().name() +
                           " waits on this panel; none is set");
    }
}

namespace {

// The levels whose intro waits on the well-done panel.
bool waits_for_panel(std::string_view scene_name) {
    // The whole name must match: a scene called "14" starts its intro directly.
    return scene_name == "4" || scene_name == "5";
}

}  // namespace

void LevelStartScript::on_first_frame() {
    Audio::set_paused(false);
    auto* app = engine().service<AppServices>();
    // With no application services the name is empty, which matches no waiting level, so the intro
    // starts at once.
    const std::string scene_name = app != nullptr ? app->active_scene_name() : std::string();
    if (waits_for_panel(scene_name)) {
        // Time stays stopped until Welldonee sets the scale back to 1, which the intro needs
        // because its waits count game seconds.
        engine().set_time_scale(0.0f);
        if (!welldonepanel) {
            log::error("LevelStartScript: scene \"{}\" has no welldonepanel to close", scene_name);
        }
        set_active(welldonepanel, true);
        return;
    }
    start_routine("intro", intro());
}

void LevelStartScript::Welldonee() {
    set_active(welldonepanel, false);
    engine().set_time_scale(1.0f);
    // A second press must not start a second intro.
    if (!is_routine_running("intro")) {
        start_routine("intro", intro());
    }
}

// Counted from the start, the kick plays at 5.1 s, the impact effect shows from 5.8 to 6.5 s, and
// the play area comes on at 8.5 s. The hit sound stays enabled from 5.8 s until just before that.
// A missing robot or sound is skipped without changing the timing.
Routine LevelStartScript::intro() {
    co_await wait_seconds(kBeforeKickSeconds);
    if (idle) {
        if (auto* clips = idle->get_component<Animation>()) {
            clips->play("kicking");
        }
    }
    co_await wait_seconds(kKickSeconds);
    set_active(stuntcube, true);
    if (hitsound) {
        hitsound->set_enabled(true);
    }
    co_await wait_seconds(kImpactSeconds);
    set_active(stuntcube, false);
    co_await wait_seconds(kAfterImpactSeconds);
    if (hitsound) {
        hitsound->set_enabled(false);
    }
    set_active(level, true);
    // Last: deactivating the intro's object ends this routine.
    object().set_active(false);
}

}  // namespace triform
