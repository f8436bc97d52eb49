#pragma once
// Pinch zoom by the change of the fingers' distance since the last frame: closing fingers
// zoom out, opening zoom in. An orthographic camera changes its size, a perspective one its
// field of view. The bounds keep the projection valid: a size of at least kMinSize, a field
// of view within kMinFieldOfView..kMaxFieldOfView degrees.
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"
#include "platform/render/camera_component.h"

namespace triform {

class Gesture : public Behaviour {
  public:
    static void reflect(TypeBuilder<Gesture>& t);

    // A size or field of view of 0 or below has no projection (the view turns upside down
    // or divides by zero), so the lower bounds stay just above it.
    static constexpr float kMinSize = 0.01f;
    static constexpr float kMinFieldOfView = 1.0f;
    static constexpr float kMaxFieldOfView = 179.9f;

    // Field-of-view degrees per pixel of pinch (perspective camera).
    float perspectvzoomspeed = 0.5f;
    // Size per pixel of pinch (orthographic camera).
    float orthozoomspeed = 0.5f;
    Ref<Camera> cam;

    void on_frame() override;
    void check(std::vector<std::string>& problems) const;

  private:
    bool reported_ = false;
};

}  // namespace triform
