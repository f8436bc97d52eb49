/*
 * Scans the tagged objects each late frame for the closest one and hands it to the arrow, hiding
 * the arrow if there is none.
 */
#include "game/enemies/nearest_target.h"

#include <glm/geometric.hpp>
#include <limits>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace triform {

void NearestTarget::reflect(TypeBuilder<NearestTarget>& t) {
    t.field("arrow", &NearestTarget::arrow).field("targetTag", &NearestTarget::targetTag);
}

void NearestTarget::on_late_frame() {
    ArrowDirection* pointer = arrow.get();
    if (pointer == nullptr) {
        return;
    }
    std::vector<SceneObject*>& tagged = tagged_;
    tagged.clear();
    scene().find_all_with_tag(targetTag, tagged);
    const glm::vec3 here = object().position();
    SceneObject* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (SceneObject* candidate : tagged) {
        const float d = glm::distance(candidate->position(), here);
        // The strict comparison keeps the first of two equally distant candidates.
        if (d < best) {
            best = d;
            nearest = candidate;
        }
    }
    // Assigning an empty reference when nothing was found keeps the arrow from holding on to an
    // earlier target. The target must be set before the arrow's update below reads it.
    pointer->target = nearest != nullptr ? nearest->ref() : ObjectRef();
    pointer->object().set_active(nearest != nullptr);
    if (nearest != nullptr) {
        pointer->on_frame();  // face it this frame, not the next
    }
}

}  // namespace triform
