#pragma once
// The level's three camera sets (one per form): each camera button steps its set to the next of
// five cameras and hides the map while held; the shown camera of each set clears to a solid
// colour under water and to the sky above it.
#include <vector>

#include "platform/core/object_ref.h"
#include "platform/render/camera_component.h"

namespace triform {

class General;

class GeneralCameras {
  public:
    explicit GeneralCameras(General& level) : level_(level) {}

    // A camera button went down: the next of five indices, that camera on and the rest off.
    void next(const std::vector<ObjectRef>& cameras, int& count);
    // Every frame: each set's shown camera clears for the water or the sky.
    void update_clear() const;

  private:
    static void set_selected_clear(const std::vector<ObjectRef>& cameras, int count,
                                   CameraClear clear);

    General& level_;
};

}  // namespace triform
