#pragma once
// A fading ribbon behind a moving object. The scene's RenderSceneSystem samples the object's
// world position after every frame in game time, so trails pause and run with the game and
// are complete in a headless screenshot too.
#include "platform/core/component.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"
#include "platform/render/trail.h"

namespace triform {

class RenderSceneSystem;

class TrailRenderer : public Component {
  public:
    static void reflect(TypeBuilder<TrailRenderer>& t);

    float time = 0.5f;   // seconds a point lives
    float width = 0.2f;  // at the head, world units; it tapers to nothing
    Color color;
    float min_vertex_distance = 0.05f;

    void on_created() override;
    void on_enabled() override;
    void on_disabled() override;

    // Records the object's position at game time `now` and drops expired points.
    void sample(double now);
    const render::Trail& trail() const { return trail_; }

  private:
    render::Trail trail_;
    float built_time_ = -1.0f;
    float built_spacing_ = -1.0f;
    double last_sample_time_ = -1.0;
    RenderSceneSystem* system_ = nullptr;
};

}  // namespace triform
