#include "platform/render/trail_renderer.h"

#include "platform/core/scene.h"
#include "platform/render/render_scene_system.h"

namespace triform {

void TrailRenderer::reflect(TypeBuilder<TrailRenderer>& t) {
    t.field("time", &TrailRenderer::time)
        .field("width", &TrailRenderer::width)
        .field("color", &TrailRenderer::color)
        .field("minVertexDistance", &TrailRenderer::min_vertex_distance);
}

void TrailRenderer::on_created() {
    system_ = scene().system<RenderSceneSystem>();
}

void TrailRenderer::on_enabled() {
    if (system_ != nullptr) {
        system_->add_trail(*this);
    }
}

void TrailRenderer::on_disabled() {
    if (system_ != nullptr) {
        system_->remove_trail(*this);
    }
    trail_.clear();
    last_sample_time_ =
        -1.0;  // a re-enabled trail starts fresh instead of jumping from the old spot
}

void TrailRenderer::sample(double now) {
    if (built_time_ != time || built_spacing_ != min_vertex_distance) {
        // Settings changed (scene data is applied after construction): start over with them.
        trail_ = render::Trail(time, min_vertex_distance);
        built_time_ = time;
        built_spacing_ = min_vertex_distance;
    }
    if (now <= last_sample_time_) {
        return;  // game time stands still (paused): the trail does too
    }
    last_sample_time_ = now;
    trail_.add(object().position(), now);
    trail_.prune(now);
}

}  // namespace triform
