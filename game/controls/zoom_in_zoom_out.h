#pragma once
// Pinch zoom of an orthographic camera in steps: two fingers closing enlarge the view,
// opening shrink it, by how fast the fingers move relative to each other. The size is kept
// within 2..10 every frame, touches or not.
#include <glm/vec2.hpp>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"
#include "platform/render/camera_component.h"

namespace triform {

class ZoomInZoomOut : public Behaviour {
  public:
    static void reflect(TypeBuilder<ZoomInZoomOut>& t);

    static constexpr float kMinSize = 2.0f;
    static constexpr float kMaxSize = 10.0f;

    // The camera whose orthographic size is zoomed.
    Ref<Camera> mainCamera;
    float touchesPrevPosDifference = 0.0f;
    float touchesCurPosDifference = 0.0f;
    // Size change of this frame.
    float zoomModifier = 0.0f;
    glm::vec2 firstTouchPrevPos{0.0f};
    glm::vec2 secondTouchPrevPos{0.0f};
    // Size change per pixel of relative finger motion.
    float zoomModifierSpeed = 0.1f;

    void on_frame() override;
    void check(std::vector<std::string>& problems) const;

  private:
    bool reported_ = false;
};

}  // namespace triform
