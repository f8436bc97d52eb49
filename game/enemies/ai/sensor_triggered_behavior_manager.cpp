/*
 * Switches an actor between two AI behaviours by polling its sensors with named repeating invokes.
 * The first frame collects the sensors and enters the normal state. Each Begin method cancels the
 * other state's poll, disables the other behaviour before enabling its own, and schedules its own
 * check, which in turn calls the opposite Begin method.
 */
#include "game/enemies/ai/sensor_triggered_behavior_manager.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace triform {

// The op names are spelled exactly as in the invoke calls below, so renaming one means changing
// both places.
void SensorTriggeredBehaviorManager::reflect(TypeBuilder<SensorTriggeredBehaviorManager>& t) {
    using M = SensorTriggeredBehaviorManager;
    t.field("sensors", &M::sensors)
        .field("inTriggeredState", &M::inTriggeredState)
        .field("normalBehavior", &M::normalBehavior)
        .field("triggeredBehavior", &M::triggeredBehavior)
        .field("canRevertFromTriggered", &M::canRevertFromTriggered)
        .field("minSecondsInNormalState", &M::minSecondsInNormalState)
        .field("minSecondsInTriggeredState", &M::minSecondsInTriggeredState)
        .field("checkTriggersActivatedInterval", &M::checkTriggersActivatedInterval)
        .field("checkTriggersInactiveInterval", &M::checkTriggersInactiveInterval)
        .op("BeginNormalState", &M::BeginNormalState)
        .op("BeginTriggeredState", &M::BeginTriggeredState)
        .op("CheckSensorsTriggered", &M::CheckSensorsTriggered)
        .op("CheckSensorsNormal", &M::CheckSensorsNormal);
}

void SensorTriggeredBehaviorManager::on_first_frame() {
    std::vector<Sensor*> found;
    object().get_components_in_children(found);
    sensors.assign(found.begin(), found.end());
    if (!triggeredBehavior) {
        log::error("triggered behavior not attached");
    }
    BeginNormalState();
}

void SensorTriggeredBehaviorManager::on_destroyed() {
    cancel_invoke();
}

void SensorTriggeredBehaviorManager::BeginNormalState() {
    inTriggeredState = false;
    cancel_invoke("CheckSensorsNormal");
    if (triggeredBehavior) {
        triggeredBehavior->set_enabled(false);
    }
    if (normalBehavior) {
        normalBehavior->set_enabled(true);
    }
    // The minimum time is simply the delay before the first check: by default 3 s, then one check
    // every 0.5 s. A sensor that rises and falls between two checks goes unnoticed.
    invoke_repeating("CheckSensorsTriggered", minSecondsInNormalState,
                     checkTriggersActivatedInterval);
}

void SensorTriggeredBehaviorManager::BeginTriggeredState() {
    inTriggeredState = true;
    cancel_invoke("CheckSensorsTriggered");
    if (normalBehavior) {
        normalBehavior->set_enabled(false);
    }
    if (triggeredBehavior) {
        triggeredBehavior->set_enabled(true);
    }
    // Without this poll nothing here leads back to normal, since the other check was cancelled
    // above.
    if (canRevertFromTriggered) {
        invoke_repeating("CheckSensorsNormal", minSecondsInTriggeredState,
                         checkTriggersInactiveInterval);
    }
}

void SensorTriggeredBehaviorManager::CheckSensorsTriggered() {
    if (any_sensor_triggered()) {
        BeginTriggeredState();
    }
}

void SensorTriggeredBehaviorManager::CheckSensorsNormal() {
    if (!any_sensor_triggered()) {
        BeginNormalState();
    }
}

bool SensorTriggeredBehaviorManager::any_sensor_triggered() const {
    // An empty reference counts as quiet, and so does an empty list.
    for (const Ref<Sensor>& sensor : sensors) {
        if (sensor && sensor->IsTriggered()) {
            return true;
        }
    }
    return false;
}

}  // namespace triform
