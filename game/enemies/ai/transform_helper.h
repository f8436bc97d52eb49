#pragma once
// Child lookups the AI states use on patrol routes. Missing arguments are answered with
// "none" (-1 or null), never a crash.
#include <glm/vec3.hpp>

#include "platform/core/scene_object.h"

namespace triform {

class TransformHelper {
  public:
    // Farther children than this are never "nearest".
    static constexpr float kNearestSearchBound = 100000.0f;

    // The index of `target` among the direct children of `t`, or -1.
    static int IndexOfChild(const SceneObject* t, const SceneObject* target);
    // The direct child of `t` nearest to `pos` in a straight line; the first one wins ties.
    static SceneObject* FindNearestChild(const SceneObject* t, const glm::vec3& pos);
    // The first T on the parent of `t` or above it (not on `t` itself).
    template <typename T>
    static T* GetComponentInAnyParent(const SceneObject* t) {
        if (t == nullptr) {
            return nullptr;
        }
        for (const SceneObject* above = t->parent(); above != nullptr; above = above->parent()) {
            if (T* found = above->get_component<T>()) {
                return found;
            }
        }
        return nullptr;
    }
};

}  // namespace triform
