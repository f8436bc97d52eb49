/*
 * Acts as the level's front desk: button operations arrive here and are passed to small helpers
 * for pausing, the shop, cameras, leaving the level, rating and reviving. Creation prepares the
 * HUD, the enemy counter and the completion state, and the first frame shows the instructions.
 * After that each frame polls the helpers in a fixed order, and level completion starts from the
 * counter's result.
 */
#include "game/flow/general.h"

#include "game/common/find_object.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace triform {

void General::reflect(TypeBuilder<General>& t) {
    // The count is registered as a static field because it belongs to the class, not to one
    // instance. Scene buttons bind to the operations below, so a method renamed in C++ should keep
    // its string here.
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
    pause_.pause();
}

void General::Resume() {
    pause_.resume();
}

// Closing the instructions is also what spawns the shop, so the shop does not come from the
// creation or first-frame steps.
void General::Hideinstruc() {
    pause_.hide_instructions();
    shop_.spawn();
}

void General::EnableShop() {
    shop_.open();
}

void General::DisableShop() {
    shop_.close();
}

// The three camera buttons share one helper but pass their own camera list and counter, so each
// group keeps its own place.
void General::switchcamObj1Pointerdown() {
    cameras_.next(obj1cammarr, cam1count);
}

void General::switchcamObj2Pointerdwon() {
    cameras_.next(obj2cammarr, cam2count);
}

void General::switchcamObj3pointerdown() {
    cameras_.next(obj3cammarr, cam3count);
}

// Turns the map object back on when the button is released; the camera chosen on the press is not
// changed here.
void General::switchcamObj1Pointerup() {
    objects::set_active(map, true);
}

void General::Restart() {
    exits_.restart();
}

void General::Home() {
    exits_.home();
}

void General::Nextt() {
    exits_.next();
}

void General::Rateus() {
    rating_.rate();
}

void General::later() {
    rating_.later();
}

void General::ReviveForWatchAd() {
    revive_.show_revive_video();
}

void General::RewardUser() {
    revive_.reward_skip();
}

void General::VideoResume() {
    // Nothing to do: kept for the scene's button binding.
}

void General::on_created() {
    // The time scale belongs to the engine, not to the scene. A level left while frozen at 0, as
    // behind the fail panel, would otherwise hand that freeze to the next one.
    engine().set_time_scale(1.0f);
    hud_.collect();
    counter_.start();
    completion_.reset();
}

void General::on_first_frame() {
    pause_.show_instructions();
    // Without an input service the screen setting is skipped and the level runs on.
    if (auto* input = engine().service<Input>()) {
        input->set_keep_screen_awake(true);
    }
}

void General::on_frame() {
    pause_.toggle_on_escape();
    rating_.stack_prompt();
    counter_.show();
    cameras_.update_clear();
    // This can stay true for many frames in a row, so the call goes through start_once, with the
    // state reset in on_created().
    if (counter_.all_destroyed()) {
        completion_.start_once();
    }
    exits_.skip_if_rewarded();
}

}  // namespace triform
