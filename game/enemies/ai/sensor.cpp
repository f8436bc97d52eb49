/*
 * Turns writes of the flag into notifications: a change from false to true emits Triggered, after
 * the flag is already set.
 */
#include "game/enemies/ai/sensor.h"

namespace triform {

Sensor::~Sensor() = default;

void Sensor::reflect(TypeBuilder<Sensor>& t) {
    t.property("IsTriggered", &Sensor::IsTriggered, &Sensor::set_IsTriggered);
}

void Sensor::set_IsTriggered(bool value) {
    if (isTriggered == value) {
        return;
    }
    isTriggered = value;
    if (value) {
        Triggered.emit(*this);
    }
}

}  // namespace triform
