#include "game/flow/general.h"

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

void General::Pause() {
    // Will freeze the game and show the pause panel.
}

void General::Resume() {
    // Will unfreeze and hide the pause panel.
}

void General::Hideinstruc() {
    // Will close the instructions, unfreeze and spawn the level's shop.
}

void General::EnableShop() {
    // Will freeze and open the shop's "Holder".
}

void General::DisableShop() {
    // Will close the shop, unfreeze, restore the Robot's normal or zoom mode.
}

void General::switchcamObj1Pointerdown() {
    // Will next camera of set 1 (wraps at five), hide the map.
}

void General::switchcamObj2Pointerdwon() {
    // Will next camera of set 2 (wraps at five), hide the map.
}

void General::switchcamObj3pointerdown() {
    // Will next camera of set 3 (wraps at five), hide the map.
}

void General::switchcamObj1Pointerup() {
    map->set_active(true);
}

void General::Restart() {
    // Will loading indicators, then reload the active scene.
}

void General::Home() {
    // Will loading indicators, then load "Home".
}

void General::Nextt() {
    // Will loading indicators, level advance rule, load scene n + 1.
}

void General::Rateus() {
    // Will hide the rate-us panel and open the store page setting.
}

void General::later() {
    rateuspanal->set_active(false);
}

void General::ReviveForWatchAd() {
    // Will ask the rewarded-video wrapper on "OrvanAd" for a revive video.
}

void General::RewardUser() {
    a = true;  // the next frame skips to the next level
}

void General::VideoResume() {
    // Nothing to do: kept for the scene's button binding.
}

void General::on_created() {
    // Will time scale 1; find minimap, enemies, form canvases, joysticks; reset the counter.
}

void General::on_first_frame() {
    // Will show the instructions; keep the screen awake.
}

void General::on_frame() {
    // Will back key, counter label, camera clear mode, completion check, rewarded skip.
}

Routine General::completion() {
    // Will hide HUD, wait 2 s, interstitial, level-complete panel, freeze, advance and save.
    co_return;
}

}  // namespace triform
