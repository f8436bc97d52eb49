/*
 * Leaves the running level by putting up the loading indicators, setting time and sound for what
 * follows, and requesting a scene. Restart and home go straight to load_scene(), while next() and
 * the rewarded skip share advance_and_load_next(), which stores progress first. Scene names and
 * loads go through AppServices when the engine has it, otherwise through the engine itself.
 */
#include "game/flow/general_exits.h"

#include <fmt/format.h>

#include "game/common/find_object.h"
#include "game/flow/game_over_manager.h"
#include "game/flow/general.h"
#include "game/flow/stored_progress.h"
#include "platform/app/app_services.h"
#include "platform/audio/audio_runtime.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace triform {

namespace {

constexpr std::string_view kHomeScene = "Home";
constexpr std::string_view kLoadingIndicator = "loading";

}  // namespace

// The indicators pause the sound, so it is switched back on after them; the reverse order would
// leave the reloaded level silent.
void GeneralExits::restart() {
    show_loading_indicators();
    level_.engine().set_time_scale(1.0f);
    Audio::set_paused(false);
    load_scene(active_scene_name());
}

void GeneralExits::home() {
    show_loading_indicators();
    level_.engine().set_time_scale(1.0f);
    Audio::set_paused(false);
    load_scene(kHomeScene);
}

void GeneralExits::next() {
    show_loading_indicators();
    advance_and_load_next();
}

// Goes on without the loading indicators. Clearing the field afterwards makes one reward worth one
// skip.
void GeneralExits::skip_if_rewarded() {
    if (level_.a) {
        advance_and_load_next();
        level_.a = false;
    }
}

void GeneralExits::advance_and_load_next() {
    // Read once up front, so the stored level and the scene to load are both worked out from the
    // same level.
    const std::string current = active_scene_name();
    advance_stored_level(current);
    load_next_level(current);
    // The completion panel froze time at 0, so the scale goes back to 1 for the scene being
    // loaded.
    level_.engine().set_time_scale(1.0f);
}

std::string GeneralExits::active_scene_name() const {
    if (auto* app = level_.engine().service<AppServices>()) {
        return app->active_scene_name();
    }
    return level_.engine().active_scene_name();
}

void GeneralExits::show_loading_indicators() {
    Audio::set_paused(true);
    // With no live GameOverManager this is an empty reference, which the loop below skips.
    const ObjectRef levelfailpanel =
        GameOverManager::THIS ? GameOverManager::THIS->levelfailpanel : ObjectRef{};
    for (const ObjectRef& panel : {levelfailpanel, level_.pausePanel, level_.levelcompPanel}) {
        // Only a panel really on screen counts: one that is active under a hidden parent is passed
        // over.
        if (!panel || !panel->active_in_hierarchy()) {
            continue;
        }
        SceneObject* loading = FindObject::Find(panel.get(), kLoadingIndicator);
        if (loading == nullptr) {
            continue;
        }
        loading->set_active(true);
        // "Loading..." takes the place of the panel's texts and buttons.
        if (SceneObject* box = loading->parent(); box != nullptr) {
            // Hides the siblings of the indicator and leaves the indicator itself on.
            for (std::size_t i = 0; i < box->child_count(); ++i) {
                if (SceneObject* other = box->child(i); other != nullptr && other != loading) {
                    other->set_active(false);
                }
            }
        }
    }
}

void GeneralExits::load_next_level(std::string_view current) {
    // From scene "4" this gives "5".
    const std::string next = fmt::format("{}", level_number_of_scene(current) + 1);
    const ContentSource* content = level_.engine().content();
    // Without a content source the scene can't be checked, so it is taken to exist.
    if (content == nullptr || content->has_scene(next)) {
        // Global audio stays paused: the next level's intro resumes it.
        load_scene(next);
        return;
    }
    // After the last level of the build there is no next one: a dead loading panel would
    // hold the player for good, so the campaign ends in the menu.
    log::info("General: no level \"{}\" after \"{}\"; back to the menu", next, current);
    Audio::set_paused(false);
    load_scene(kHomeScene);
}

void GeneralExits::load_scene(std::string_view name) {
    if (auto* app = level_.engine().service<AppServices>()) {
        app->load_scene(name);
    } else {
        level_.engine().load_scene(name);
    }
}

}  // namespace triform
