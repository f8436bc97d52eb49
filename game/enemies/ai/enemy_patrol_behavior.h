#pragma once
// A patrol that breaks off to chase the player when one of the actor's sensors fires, and
// goes back to its route once the sensors stay quiet. Sensors are checked every 0.5 s from
// 3 s into a patrol; a pursuit lasts at least 8 s and ends at the first 2 s check with every
// sensor quiet. A pursuit cut short by leaving the state resumes when the state is entered
// again.
#include <vector>

#include "game/enemies/ai/patrol_behavior.h"
#include "game/enemies/ai/sensor.h"

namespace triform {

class EnemyPatrolBehavior : public PatrolBehavior {
  public:
    static void reflect(TypeBuilder<EnemyPatrolBehavior>& t);

    static constexpr double kStartDelaySeconds = 1.0;
    static constexpr double kFirstSensorCheckSeconds = 3.0;
    static constexpr double kSensorCheckSeconds = 0.5;
    static constexpr double kMinPursuitSeconds = 8.0;
    static constexpr double kPursuitCheckSeconds = 2.0;

    // All sensors on the actor and its active descendants, collected on the first frame.
    std::vector<Ref<Sensor>> sensors;
    bool inPursuit = false;

    void on_first_frame() override;
    void on_frame() override;
    void on_trigger_begin(const CollisionInfo& collision) override;

    void TransitionEnter() override;
    void TransitionExit() override;

    void BeginPatrol();
    void BeginPursuit();
    // Repeating during a patrol: pursue when any sensor is triggered.
    void CheckSensors();
    // Repeating during a pursuit: patrol again when every sensor is quiet.
    void CheckPursuitTimeout();

  private:
    bool any_sensor_triggered() const;
    void follow_player();
};

}  // namespace triform
