#pragma once
// The demo scene's button target and touch reporter: counts button clicks and logs them,
// and logs where each touch begins and ends, so a player (or the window test) can see that
// clicks and drags arrive.
#include <map>

#include <glm/vec2.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/type_builder.h"

namespace triform {

class DemoPanel : public Behaviour {
  public:
    int clicks = 0;
    // A Text whose string shows the click count (optional).
    ObjectRef counter_label;

    void on_frame() override;
    void ButtonClicked();

    static void reflect(TypeBuilder<DemoPanel>& t) {
        t.field("clicks", &DemoPanel::clicks)
            .field("counterLabel", &DemoPanel::counter_label)
            .op("ButtonClicked", &DemoPanel::ButtonClicked);
    }

  private:
    std::map<int, glm::vec2> touch_starts_;
};

}  // namespace triform
