#pragma once
// Per-scene work of the render components that must happen every frame even when nothing
// is drawn (headless runs): trails sample their objects after the frame's updates.
#include <vector>

#include "platform/core/object_ref.h"
#include "platform/core/scene_system.h"

namespace triform {

class Scene;
class TrailRenderer;

class RenderSceneSystem : public SceneSystem {
  public:
    explicit RenderSceneSystem(Scene& scene) : scene_(scene) {}

    void after_frame(float delta_seconds) override;

    void add_trail(TrailRenderer& trail);
    void remove_trail(TrailRenderer& trail);

  private:
    Scene& scene_;
    std::vector<Ref<TrailRenderer>> trails_;
};

}  // namespace triform
