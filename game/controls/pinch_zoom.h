#pragma once
// Pinch zoom that remembers the fingers' distance: a pinch starts when either of two fingers
// goes down, and each frame either of them moves the camera zooms by the change of distance
// times zoomspeed times the frame time. An orthographic camera changes its size (closing
// fingers enlarge the view); a perspective one moves along its own forward axis (closing
// fingers move it forward).
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/type_builder.h"

namespace triform {

class PinchZoom : public Behaviour {
  public:
    static void reflect(TypeBuilder<PinchZoom>& t);

    // The fingers' distance at the end of the last pinch frame.
    float prevdistance = 0.0f;
    // Zoom per pixel per second; 0 never zooms.
    float zoomspeed = 0.0f;
    // Carries the camera.
    ObjectRef cam;

    void on_frame() override;
    void check(std::vector<std::string>& problems) const;

  private:
    bool reported_ = false;
};

}  // namespace triform
