#pragma once
// Triggers when an object with targetTag enters the trigger volume on this object, and stays
// triggered until 3 s after a collider leaves; coming back within them keeps it triggered.
#include <string>

#include "game/enemies/ai/sensor.h"

namespace triform {

class ProximitySensor : public Sensor {
  public:
    static void reflect(TypeBuilder<ProximitySensor>& t);

    static constexpr double kResetDelaySeconds = 3.0;

    std::string targetTag = "Player";

    void on_trigger_begin(const CollisionInfo& collision) override;
    void on_trigger_end(const CollisionInfo& collision) override;

    void ResetTrigger();
};

}  // namespace triform
