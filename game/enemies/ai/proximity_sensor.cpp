/*
 * Turns trigger contacts into the sensor's triggered flag: a matching contact sets it at once,
 * while a leaving one only schedules ResetTrigger, which clears it later.
 */
#include "game/enemies/ai/proximity_sensor.h"

#include "platform/core/scene_object.h"

namespace triform {

void ProximitySensor::reflect(TypeBuilder<ProximitySensor>& t) {
    t.inherit<Sensor>()
        .field("targetTag", &ProximitySensor::targetTag)
        .op("ResetTrigger", &ProximitySensor::ResetTrigger);
}

void ProximitySensor::on_trigger_begin(const CollisionInfo& collision) {
    if (!collision.other || collision.other->tag() != targetTag) {
        return;
    }
    // Comes before the flag check because a target returning within the delay finds the flag still
    // set.
    cancel_invoke("ResetTrigger");
    if (!isTriggered) {
        set_IsTriggered(true);
    }
}

void ProximitySensor::on_trigger_end(const CollisionInfo&) {
    // Any leaving collider starts the countdown, whatever its tag.
    if (isTriggered) {
        invoke("ResetTrigger", kResetDelaySeconds);
    }
}

void ProximitySensor::ResetTrigger() {
    set_IsTriggered(false);
}

}  // namespace triform
