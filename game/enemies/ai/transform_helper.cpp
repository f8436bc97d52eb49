/*
 * Searches an object's direct children by identity or by distance, in index order.
 */
#include "game/enemies/ai/transform_helper.h"

#include <glm/geometric.hpp>

namespace triform {

int TransformHelper::IndexOfChild(const SceneObject* t, const SceneObject* target) {
    if (t == nullptr || target == nullptr) {
        return -1;
    }
    for (std::size_t i = 0; i < t->child_count(); ++i) {
        if (t->child(i) == target) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

SceneObject* TransformHelper::FindNearestChild(const SceneObject* t, const glm::vec3& pos) {
    if (t == nullptr) {
        return nullptr;
    }
    SceneObject* nearest = nullptr;
    // Starting from the bound lets the strict comparison below do two jobs: a child 100000 units
    // away or more is never chosen, and a later child at an equal distance does not replace the
    // earlier one.
    float best = kNearestSearchBound;
    for (std::size_t i = 0; i < t->child_count(); ++i) {
        SceneObject* candidate = t->child(i);
        if (candidate == nullptr) {
            continue;
        }
        const float distance = glm::distance(candidate->position(), pos);
        if (distance < best) {
            best = distance;
            nearest = candidate;
        }
    }
    return nearest;
}

}  // namespace triform
