/*
 * Turns the player's entering and leaving of a trigger volume into one shared in-water flag. The
 * trigger callbacks set the flag and switch the city and the water sound at that moment, while
 * on_frame applies it to the bubbles and the transformation buttons again every frame.
 */
#include "game/player/water_trigger.h"

#include "game/common/names.h"
#include "platform/core/scene_object.h"

namespace triform {

void WaterTrigger::reflect(TypeBuilder<WaterTrigger>& t) {
    t.static_field("activesunbtn", &WaterTrigger::activesunbtn)
        .field("subtranbtn", &WaterTrigger::subtranbtn)
        .field("sharktranbtn", &WaterTrigger::sharktranbtn)
        .field("bubbles", &WaterTrigger::bubbles)
        .field("city", &WaterTrigger::city)
        .field("watersp", &WaterTrigger::watersp)
        .field("splash", &WaterTrigger::splash);
}

namespace {

// The scene promises two of each transformation button; a shorter list switches what it has.
constexpr std::size_t kButtonsPerForm = 2;

// A collision whose other object is gone counts as not the player.
bool is_player(const CollisionInfo& collision) {
    const SceneObject* other = collision.other.get();
    return other != nullptr && other->compare_tag(tags::kPlayer);
}

void show_buttons(const std::vector<ObjectRef>& buttons, bool shown) {
    for (std::size_t i = 0; i < buttons.size() && i < kButtonsPerForm; ++i) {
        if (buttons[i]) {
            buttons[i]->set_active(shown);
        }
    }
}

}  // namespace

void WaterTrigger::on_first_frame() {
    // The flag is static and outlives this object, so a value left by an earlier one must be
    // cleared.
    activesunbtn = false;
}

void WaterTrigger::on_frame() {
    if (bubbles) {
        bubbles->set_active(activesunbtn);
    }
    show_buttons(subtranbtn, activesunbtn);
    show_buttons(sharktranbtn, activesunbtn);
}

void WaterTrigger::on_trigger_begin(const CollisionInfo& collision) {
    if (is_player(collision)) {
        // Must run before set_in_water raises the flag: the splash plays only on going from dry to
        // wet, and a repeated begin while in water is silent.
        if (AudioSource* sound = splash.get();
            sound != nullptr && !activesunbtn && sound->is_active_and_enabled()) {
            sound->play();
        }
        set_in_water(true);
    }
}

void WaterTrigger::on_trigger_end(const CollisionInfo& collision) {
    if (is_player(collision)) {
        set_in_water(false);
    }
}

void WaterTrigger::set_in_water(bool in_water) {
    activesunbtn = in_water;
    if (city) {
        city->set_active(!in_water);
    }
    if (watersp) {
        watersp->set_enabled(in_water);
    }
}

}  // namespace triform
