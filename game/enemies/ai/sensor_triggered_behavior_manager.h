#pragma once
// Keeps one of two AI states on an actor: the normal one until any of the actor's sensors
// fires, then the triggered one until they are all quiet again. Each state is held for a
// minimum time before the sensors are checked; the checks repeat at their intervals.
#include <vector>

#include "game/enemies/ai/ai_behavior.h"
#include "game/enemies/ai/sensor.h"

namespace triform {

class SensorTriggeredBehaviorManager : public Behaviour {
  public:
    static void reflect(TypeBuilder<SensorTriggeredBehaviorManager>& t);

    // All sensors on the actor and its active descendants, collected on the first frame.
    std::vector<Ref<Sensor>> sensors;
    bool inTriggeredState = false;
    // Optional: without it the actor does nothing between triggers.
    Ref<AIBehavior> normalBehavior;
    Ref<AIBehavior> triggeredBehavior;
    bool canRevertFromTriggered = true;
    float minSecondsInNormalState = 3.0f;
    float minSecondsInTriggeredState = 3.0f;
    float checkTriggersActivatedInterval = 0.5f;
    float checkTriggersInactiveInterval = 2.0f;

    bool InTriggeredState() const { return inTriggeredState; }

    void on_first_frame() override;
    void on_destroyed() override;

    void BeginNormalState();
    void BeginTriggeredState();
    // Repeating in the normal state: any sensor triggered begins the triggered state.
    void CheckSensorsTriggered();
    // Repeating in the triggered state: every sensor quiet (or none at all) begins normal.
    void CheckSensorsNormal();

  private:
    bool any_sensor_triggered() const;
};

}  // namespace triform
