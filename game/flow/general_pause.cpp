/*
 * Freezes and releases the level by switching the time scale, global sound, map and form canvases
 * together, with either the pause panel or the instructions on top. Each freezing method has a
 * partner that undoes the same set, so a new item must be added to both.
 */
#include "game/flow/general_pause.h"

#include "game/common/find_object.h"
#include "game/flow/general.h"
#include "platform/audio/audio_runtime.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"

namespace triform {

using objects::set_active;
using objects::set_all_active;

void GeneralPause::pause() {
    level_.isPaused = true;
    level_.engine().set_time_scale(0.0f);
    Audio::set_paused(true);
    set_active(level_.pausePanel, true);
    set_active(level_.map, false);
    set_all_active(level_.canvass, false);
}

// Turns on every form canvas in the list, whichever of them was showing before.
void GeneralPause::resume() {
    level_.isPaused = false;
    level_.engine().set_time_scale(1.0f);
    Audio::set_paused(false);
    set_active(level_.pausePanel, false);
    set_active(level_.map, true);
    set_all_active(level_.canvass, true);
}

// isPaused picks the direction, and pause() and resume() are what flip it. Without an input
// service nothing happens.
void GeneralPause::toggle_on_escape() {
    auto* input = level_.engine().service<Input>();
    if (input == nullptr || !input->key_down(Key::Escape)) {
        return;
    }
    if (level_.isPaused) {
        resume();
    } else {
        pause();
    }
}

void GeneralPause::show_instructions() {
    level_.engine().set_time_scale(0.0f);
    set_all_active(level_.canvass, false);
    set_active(level_.inspanel, true);
    Audio::set_paused(true);
    set_active(level_.map, false);
}

void GeneralPause::hide_instructions() {
    set_all_active(level_.canvass, true);
    set_active(level_.inspanel, false);
    level_.engine().set_time_scale(1.0f);
    Audio::set_paused(false);
    set_active(level_.map, true);
}

}  // namespace triform
