#pragma once
// Something an AI notices: the flag rises when the player comes near or into view, and
// Triggered is raised on each rise. State managers poll the flag.
#include "game/enemies/ai/signal.h"
#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform {

class Sensor : public Behaviour {
  public:
    ~Sensor() override = 0;

    static void reflect(TypeBuilder<Sensor>& t);

    Signal<Sensor&> Triggered;

    bool IsTriggered() const { return isTriggered; }
    // Raises Triggered on a change to true; a change to false raises nothing.
    void set_IsTriggered(bool value);

  protected:
    bool isTriggered = false;
};

}  // namespace triform
