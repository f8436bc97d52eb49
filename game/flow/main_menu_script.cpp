/*
 * Runs the main menu: it holds the game frozen behind the privacy notice until consent is stored,
 * opens and closes the level selection, and loads the chosen level after an advertisement and a
 * short wait. The consent is read from the store on the first frame and written by OktoGame, and
 * both set the time scale and the notice together. Web pages are opened through addresses kept in
 * the settings.
 */
#include "game/flow/main_menu_script.h"

#include "game/common/find_object.h"
#include "game/common/names.h"
#include "game/flow/ad_calls.h"
#include "game/flow/stored_progress.h"
#include "platform/app/app_services.h"
#include "platform/app/settings.h"
#include "platform/audio/audio_runtime.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/store/current_store.h"
#include "platform/ui/ui_system.h"

namespace triform {

void MainMenuScript::reflect(TypeBuilder<MainMenuScript>& t) {
    t.field("selectionPanel", &MainMenuScript::selectionPanel)
        .field("loadongs", &MainMenuScript::loadongs)
        .field("btnclk", &MainMenuScript::btnclk)
        .field("Privaycpanel", &MainMenuScript::Privaycpanel)
        .op("OktoGame", &MainMenuScript::OktoGame)
        .op("Privayc", &MainMenuScript::Privayc)
        .op("Rate", &MainMenuScript::Rate)
        .op("More", &MainMenuScript::More)
        .op("play", &MainMenuScript::play)
        .op("SelectionPanel", &MainMenuScript::SelectionPanel)
        .op("selectionback", &MainMenuScript::selectionback)
        .op("LoadLevel", &MainMenuScript::LoadLevel);
}

namespace {

using objects::set_active;

}  // namespace

void MainMenuScript::on_created() {
    if (auto* input = engine().service<Input>()) {
        input->set_keep_screen_awake(true);
    }
}

// Time scale and notice follow the same stored flag: with consent the scale is 1 and the notice is
// hidden, without it the scale is 0 and the notice shows. The scale is set in both cases because
// the previous scene may have left another value.
void MainMenuScript::on_first_frame() {
    const bool accepted = StoredBool::GetBool(stored_keys::kPrivacyPrefs);
    engine().set_time_scale(accepted ? 1.0f : 0.0f);
    set_active(Privaycpanel, !accepted);
    Audio::set_paused(false);
    set_active(selectionPanel, false);
}

// A failed save is only logged. The player still gets into the menu.
void MainMenuScript::OktoGame() {
    StoredBool::SetBool(stored_keys::kPrivacyPrefs, true);
    // Saved at once: the notice must not come back if the app is killed in the menu.
    if (!current_store().save()) {
        log::error("MainMenuScript: saving the privacy consent failed");
    }
    engine().set_time_scale(1.0f);
    set_active(Privaycpanel, false);
}

void MainMenuScript::Privayc() {
    open_setting_page("privacy_policy");
}
void MainMenuScript::Rate() {
    open_setting_page("store_page");
}
void MainMenuScript::More() {
    open_setting_page("more_games_page");
}

void MainMenuScript::play() {
    set_active(selectionPanel, true);
    click_sound();
}

void MainMenuScript::SelectionPanel() {
    play();
}

void MainMenuScript::selectionback() {
    set_active(selectionPanel, false);
    click_sound();
}

// The button's name is passed on unchanged as the scene to load, so renaming a button also changes
// which level it opens.
void MainMenuScript::LoadLevel(std::string button_name) {
    click_sound();
    set_active(loadongs, true);
    start_routine("loading", loading(std::move(button_name)));
}

// The name is taken by value so that the routine owns it across the wait; a reference to the
// caller's string would dangle by the time the scene loads.
Routine MainMenuScript::loading(std::string scene_name) {
    show_interstitial(scene(), "MainMenuScript");
    // The wait counts game time, so it makes no progress while the time scale is 0. It runs
    // whether or not an advertisement was shown.
    co_await wait_seconds(kLoadDelaySeconds);
    if (auto* app = engine().service<AppServices>()) {
        app->load_scene(scene_name);
    } else {
        log::error("MainMenuScript: no application services to load scene \"{}\"", scene_name);
    }
}

// The sound is optional: without the object or its AudioSource the button still works, silently.
void MainMenuScript::click_sound() {
    if (!btnclk) {
        return;
    }
    if (auto* sound = btnclk->get_component<AudioSource>()) {
        sound->play();
    }
}

// A missing service or setting is logged and ends the call before any value is read. The browser
// failure further down is a different case, with a page to open but nothing to open it.
void MainMenuScript::open_setting_page(std::string_view setting) {
    auto* settings = engine().service<Settings>();
    auto* app = engine().service<AppServices>();
    if (settings == nullptr || app == nullptr || !settings->has(setting)) {
        log::error("MainMenuScript: no \"{}\" setting to open", setting);
        return;
    }
    const std::string url = settings->get(setting);
    if (!app->open_url(url)) {
        // Say so on the screen too: a button that does nothing looks broken.
        log::info("MainMenuScript: no web browser could open {}", url);
        if (auto* ui = scene().system<UiSystem>()) {
            ui->show_notice("No web browser could be opened");
        }
    }
}

}  // namespace triform
