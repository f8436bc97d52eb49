/*
 * Holds the registered trails and has each sample itself at the scene's time after a frame.
 */
#include "platform/render/render_scene_system.h"

#include <algorithm>

#include "platform/core/scene.h"
#include "platform/render/trail_renderer.h"

namespace triform {

void RenderSceneSystem::after_frame(float) {
    const double now = scene_.time().time;
    // Empty references go first, so the loop never follows one.
    std::erase_if(trails_, [](const Ref<TrailRenderer>& t) { return !t; });
    for (const Ref<TrailRenderer>& trail : trails_) {
        trail->sample(now);
    }
}

void RenderSceneSystem::add_trail(TrailRenderer& trail) {
    // Keeps a trail added twice from being sampled twice.
    remove_trail(trail);
    trails_.emplace_back(&trail);
}

void RenderSceneSystem::remove_trail(TrailRenderer& trail) {
    std::erase_if(trails_, [&](const Ref<TrailRenderer>& t) { return t.get() == &trail; });
}

}  // namespace triform
