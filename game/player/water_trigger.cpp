#include "game/player/water_trigger.h"

namespace triform {

void WaterTrigger::reflect(TypeBuilder<WaterTrigger>& t) {
    t.static_field("activesunbtn", &WaterTrigger::activesunbtn)
        .field("subtranbtn", &WaterTrigger::subtranbtn)
        .field("sharktranbtn", &WaterTrigger::sharktranbtn)
        .field("bubbles", &WaterTrigger::bubbles)
        .field("city", &WaterTrigger::city)
        .field("watersp", &WaterTrigger::watersp);
}

void WaterTrigger::on_first_frame() {
    activesunbtn = false;
}

void WaterTrigger::on_frame() {
    // Will show or hide bubbles and the transformation buttons from the flag.
}

void WaterTrigger::on_trigger_begin(const CollisionInfo& /*collision*/) {
    // Will a "Player" object enters: set the flag, hide the city, enable the water sound.
}

void WaterTrigger::on_trigger_end(const CollisionInfo& /*collision*/) {
    // Will a "Player" object leaves: clear the flag, show the city, disable the water sound.
}

}  // namespace triform
