#pragma once
// Points a pointer arrow at the nearest object with a tag (the nearest enemy in a level):
// every frame it sets the arrow's target, and hides the arrow while no such object is left.
#include <string>
#include <vector>

#include "game/enemies/arrow_direction.h"
#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform {

class NearestTarget : public Behaviour {
  public:
    static void reflect(TypeBuilder<NearestTarget>& t);

    Ref<ArrowDirection> arrow;
    std::string targetTag = "enemy";

    void on_late_frame() override;

  private:
    std::vector<SceneObject*> tagged_;  // this frame's candidates, kept to reuse its memory
};

}  // namespace triform
