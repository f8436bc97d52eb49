#include "game/flow/general.h"

#include <fmt/format.h>

#include <string>

#include "game/common/find_object.h"
#include "game/common/names.h"
#include "game/flow/game_over_manager.h"
#include "game/flow/interstitial_ads.h"
#include "game/flow/rewarded_video_ads.h"
#include "game/flow/stored_progress.h"
#include "game/player/robot_handler.h"
#include "game/player/transform_script.h"
#include "game/player/water_trigger.h"
#include "platform/app/app_services.h"
#include "platform/app/settings.h"
#include "platform/audio/audio_runtime.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/render/camera_component.h"
#include "platform/store/current_store.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace triform {

void General::reflect(TypeBuilder<General>& t) {
    t.static_field("countLeftEnemies", &General::countLeftEnemies)
        .field("obj1cammarr", &General::obj1cammarr)
        .field("obj2cammarr", &General::obj2cammarr)
        .field("obj3cammarr", &General::obj3cammarr)
        .field("enemies", &General::enemies)
        .field("pausePanel", &General::pausePanel)
        .field("rateuspanal", &General::rateuspanal)
        .field("inspanel", &General::inspanel)
        .field("map", &General::map)
        .field("levelcompPanel", &General::levelcompPanel)
        .field("canvass", &General::canvass)
        .field("joysticks", &General::joysticks)
        .field("cam1count", &General::cam1count)
        .field("cam2count", &General::cam2count)
        .field("cam3count", &General::cam3count)
        .field("enemiesNumtext", &General::enemiesNumtext)
        .field("minimap", &General::minimap)
        .field("a", &General::a)
        .field("isPaused", &General::isPaused)
        .op("Pause", &General::Pause)
        .op("Resume", &General::Resume)
        .op("Hideinstruc", &General::Hideinstruc)
        .op("EnableShop", &General::EnableShop)
        .op("DisableShop", &General::DisableShop)
        .op("switchcamObj1Pointerdown", &General::switchcamObj1Pointerdown)
        .op("switchcamObj2Pointerdwon", &General::switchcamObj2Pointerdwon)
        .op("switchcamObj3pointerdown", &General::switchcamObj3pointerdown)
        .op("switchcamObj1Pointerup", &General::switchcamObj1Pointerup)
        .op("Restart", &General::Restart)
        .op("Home", &General::Home)
        .op("Nextt", &General::Nextt)
        .op("Rateus", &General::Rateus)
        .op("later", &General::later)
        .op("ReviveForWatchAd", &General::ReviveForWatchAd)
        .op("RewardUser", &General::RewardUser)
        .op("VideoResume", &General::VideoResume);
}

namespace {

using objects::set_active;
using objects::set_all_active;

// Every camera button cycles through five cameras, however many the set holds.
constexpr int kCamerasPerSet = 5;
constexpr double kCompletionDelaySeconds = 2.0;
const glm::vec3 kShopPosition{0.0f, -3000.0f, 0.0f};
constexpr std::string_view kStorePageSetting = "store_page";
constexpr std::string_view kHomeScene = "Home";
constexpr std::string_view kLoadingIndicator = "loading";
constexpr std::string_view kShopHolder = "Holder";
constexpr std::string_view kPanelBox = "Box";

std::vector<ObjectRef> refs_of(const std::vector<SceneObject*>& objects) {
    return {objects.begin(), objects.end()};
}

}  // namespace

void General::Pause() {
    isPaused = true;
    engine().set_time_scale(0.0f);
    Audio::set_paused(true);
    set_active(pausePanel, true);
    set_active(map, false);
    set_all_active(canvass, false);
}

void General::Resume() {
    isPaused = false;
    engine().set_time_scale(1.0f);
    Audio::set_paused(false);
    set_active(pausePanel, false);
    set_active(map, true);
    set_all_active(canvass, true);
}

void General::Hideinstruc() {
    set_all_active(canvass, true);
    set_active(inspanel, false);
    engine().set_time_scale(1.0f);
    Audio::set_paused(false);
    set_active(map, true);
    // The shop lives far below the play area and shows nothing until opened.
    scene().spawn(resource_names::kShop, kShopPosition, object().rotation());
}

void General::EnableShop() {
    engine().set_time_scale(0.0f);
    set_all_active(canvass, false);
    set_shop_holder_active(true);
    set_level_main_canvas_active(false);
    set_minimap_canvas_enabled(false);
}

void General::DisableShop() {
    engine().set_time_scale(1.0f);
    set_all_active(canvass, true);
    set_shop_holder_active(false);
    set_level_main_canvas_active(true);
    if (RobotHandler* robot = RobotHandler::robotHandler.get()) {
        if (robot->zoomed) {
            // The shop left the zoom turn on the bodies: undo it before zoom mode turns them
            // again, so turns never pile up.
            for (const ObjectRef& body : {robot->robot2, robot->robot3}) {
                if (body) {
                    body->set_rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
                }
            }
            robot->Zoomshoot();
        } else {
            robot->Zoomsout();
        }
    } else {
        log::error("General: no live RobotHandler to restore after the shop closed");
    }
    set_minimap_canvas_enabled(true);
}

void General::switchcamObj1Pointerdown() {
    next_camera(obj1cammarr, cam1count);
}

void General::switchcamObj2Pointerdwon() {
    next_camera(obj2cammarr, cam2count);
}

void General::switchcamObj3pointerdown() {
    next_camera(obj3cammarr, cam3count);
}

void General::switchcamObj1Pointerup() {
    set_active(map, true);
}

void General::Restart() {
    show_loading_indicators();
    engine().set_time_scale(1.0f);
    Audio::set_paused(false);
    load_scene(active_scene_name());
}

void General::Home() {
    show_loading_indicators();
    engine().set_time_scale(1.0f);
    Audio::set_paused(false);
    load_scene(kHomeScene);
}

void General::Nextt() {
    show_loading_indicators();
    const std::string current = active_scene_name();
    advance_stored_level(current);
    load_next_level(current);
    engine().set_time_scale(1.0f);
}

void General::Rateus() {
    set_active(rateuspanal, false);
    stack_rate_prompt();
    auto* settings = engine().service<Settings>();
    auto* app = engine().service<AppServices>();
    if (settings == nullptr || app == nullptr) {
        log::error("General: Rateus needs the settings and app services");
        return;
    }
    const std::string url = settings->get(kStorePageSetting);
    if (!app->open_url(url)) {
        log::info("General: no web browser could open {}", url);
        if (auto* ui = scene().system<UiSystem>()) {
            ui->show_notice("No web browser could be opened");
        }
    }
}

void General::later() {
    set_active(rateuspanal, false);
    stack_rate_prompt();
}

void General::stack_rate_prompt() {
    SceneObject* box = levelcompPanel ? FindObject::Find(levelcompPanel.get(), kPanelBox) : nullptr;
    if (box == nullptr || !rateuspanal) {
        return;
    }
    const bool prompt_open = rateuspanal->active_in_hierarchy();
    if (box->active_self() == prompt_open) {
        box->set_active(!prompt_open);
    }
}

void General::ReviveForWatchAd() {
    SceneObject* ads = FindObject::FindInScene(scene(), object_names::kAds);
    auto* rewarded = ads != nullptr ? ads->get_component<RewardedVideoAds>() : nullptr;
    if (rewarded == nullptr) {
        log::error("General: no RewardedVideoAds on \"{}\" for the revive video",
                   object_names::kAds);
        return;
    }
    rewarded->ShowRewardAd(true);
}

void General::RewardUser() {
    a = true;  // the next frame skips to the next level
}

void General::VideoResume() {
    // Nothing to do: kept for the scene's button binding.
}

void General::on_created() {
    engine().set_time_scale(1.0f);
    minimap = FindObject::FindInScene(scene(), object_names::kMiniMap);
    enemies = refs_of(scene().find_all_with_tag(tags::kEnemy));
    collect_form_canvases();
    joysticks = refs_of(scene().find_all_with_tag(tags::kJoystick));
    countLeftEnemies = 0;
    completion_started_ = false;
}

void General::on_first_frame() {
    show_instructions();
    if (auto* input = engine().service<Input>()) {
        input->set_keep_screen_awake(true);
    }
}

void General::on_frame() {
    if (auto* input = engine().service<Input>(); input != nullptr && input->key_down(Key::Escape)) {
        if (isPaused) {
            Resume();
        } else {
            Pause();
        }
    }

    stack_rate_prompt();

    if (enemiesNumtext) {
        enemiesNumtext->text = fmt::format("{} / {}", countLeftEnemies, enemies.size());
    }

    const CameraClear clear =
        WaterTrigger::activesunbtn ? CameraClear::SolidColor : CameraClear::Skybox;
    set_selected_camera_clear(obj1cammarr, cam1count, clear);
    set_selected_camera_clear(obj2cammarr, cam2count, clear);
    set_selected_camera_clear(obj3cammarr, cam3count, clear);

    // At or past the total: several enemies removed in one frame must not step over it.
    if (!completion_started_ && countLeftEnemies >= static_cast<int>(enemies.size())) {
        completion_started_ = true;
        start_routine("completion", completion());
    }

    if (a) {
        const std::string current = active_scene_name();
        advance_stored_level(current);
        load_next_level(current);
        engine().set_time_scale(1.0f);
        a = false;
    }
}

Routine General::completion() {
    set_all_active(canvass, false);
    set_all_active(joysticks, false);
    co_await wait_seconds(kCompletionDelaySeconds);

    SceneObject* ads = FindObject::FindInScene(scene(), object_names::kAds);
    if (auto* interstitial = ads != nullptr ? ads->get_component<InterstitialAds>() : nullptr) {
        interstitial->ShowInter();
    } else {
        log::error("General: no InterstitialAds on \"{}\" for the level-complete interstitial",
                   object_names::kAds);
    }
    set_active(map, false);
    set_active(levelcompPanel, true);
    const std::string current = active_scene_name();
    if (current == "1") {
        set_active(rateuspanal, true);
    }
    stack_rate_prompt();
    engine().set_time_scale(0.0f);
    Audio::set_paused(true);

    KeyValueStore& store = current_store();
    const int stored_before = store.get_int(stored_keys::kLevel, 0);
    advance_stored_level(current);
    if (store.get_int(stored_keys::kLevel, 0) != stored_before && !store.save()) {
        log::error("General: saving the unlocked level failed");
    }
}

void General::show_instructions() {
    engine().set_time_scale(0.0f);
    set_all_active(canvass, false);
    set_active(inspanel, true);
    Audio::set_paused(true);
    set_active(map, false);
}

void General::collect_form_canvases() {
    canvass.clear();
    SceneObject* controller = FindObject::FindInScene(scene(), object_names::kTransformController);
    auto* forms = controller != nullptr ? controller->get_component<TransformScript>() : nullptr;
    if (forms == nullptr) {
        log::error("General: no TransformScript on \"{}\"; the form canvases are not managed",
                   object_names::kTransformController);
        return;
    }
    const std::pair<const ObjectRef*, std::string_view> canvases[] = {
        {&forms->shark, object_names::kSharkCanvas},
        {&forms->submarine, object_names::kSubmarineCanvas},
        {&forms->robot, object_names::kRobotCanvas},
    };
    for (const auto& [form, name] : canvases) {
        if (SceneObject* canvas = FindObject::Find(form->get(), name)) {
            canvass.emplace_back(canvas);
        } else {
            log::error("General: form canvas \"{}\" not found under its form object", name);
        }
    }
}

void General::next_camera(const std::vector<ObjectRef>& cameras, int& count) {
    set_active(map, false);
    count = (count + 1) % kCamerasPerSet;
    const auto selected = static_cast<std::size_t>(count);
    if (selected >= cameras.size()) {
        // A set of fewer than five has no camera at this index: keep the one showing rather
        // than leave the set without any.
        return;
    }
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        set_active(cameras[i], i == selected);
    }
}

void General::set_selected_camera_clear(const std::vector<ObjectRef>& cameras, int count,
                                        CameraClear clear) {
    if (count < 0 || static_cast<std::size_t>(count) >= cameras.size()) {
        return;
    }
    if (SceneObject* holder = cameras[static_cast<std::size_t>(count)].get()) {
        if (auto* camera = holder->get_component_in_children<Camera>(true)) {
            camera->clear_flags = clear;
        }
    }
}

void General::show_loading_indicators() {
    Audio::set_paused(true);
    const ObjectRef levelfailpanel =
        GameOverManager::THIS ? GameOverManager::THIS->levelfailpanel : ObjectRef{};
    for (const ObjectRef& panel : {levelfailpanel, pausePanel, levelcompPanel}) {
        if (panel && panel->active_in_hierarchy()) {
            if (SceneObject* loading = FindObject::Find(panel.get(), kLoadingIndicator)) {
                loading->set_active(true);
                // "Loading..." takes the place of the panel's texts and buttons.
                if (SceneObject* box = loading->parent(); box != nullptr) {
                    for (std::size_t i = 0; i < box->child_count(); ++i) {
                        if (SceneObject* other = box->child(i);
                            other != nullptr && other != loading) {
                            other->set_active(false);
                        }
                    }
                }
            }
        }
    }
}

void General::set_shop_holder_active(bool active) {
    SceneObject* shop = scene().find_with_tag(tags::kShop);
    SceneObject* holder = FindObject::Find(shop, kShopHolder);
    if (holder == nullptr) {
        log::error("General: no \"{}\" under the \"{}\"-tagged shop", kShopHolder, tags::kShop);
        return;
    }
    holder->set_active(active);
}

void General::set_level_main_canvas_active(bool active) {
    SceneObject* main_canvas = FindObject::Find(
        FindObject::FindInScene(scene(), object_names::kLevel), object_names::kMainCanvas);
    if (main_canvas == nullptr) {
        log::error("General: no \"{}\" under \"{}\"", object_names::kMainCanvas,
                   object_names::kLevel);
        return;
    }
    main_canvas->set_active(active);
}

void General::set_minimap_canvas_enabled(bool enabled) {
    auto* canvas = minimap ? minimap->get_component_in_children<Canvas>(true) : nullptr;
    if (canvas == nullptr) {
        log::error("General: no canvas on \"{}\"", object_names::kMiniMap);
        return;
    }
    canvas->set_enabled(enabled);
}

std::string General::active_scene_name() const {
    if (auto* app = engine().service<AppServices>()) {
        return app->active_scene_name();
    }
    return engine().active_scene_name();
}

void General::load_next_level(std::string_view current) {
    const std::string next = fmt::format("{}", level_number_of_scene(current) + 1);
    const ContentSource* content = engine().content();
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

void General::load_scene(std::string_view name) {
    if (auto* app = engine().service<AppServices>()) {
        app->load_scene(name);
    } else {
        engine().load_scene(name);
    }
}

}  // namespace triform
