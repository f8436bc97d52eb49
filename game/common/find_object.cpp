/*
 * Finds objects by exact name, either by a recursive walk of one subtree or across a scene, where
 * the scene's own lookup comes first and the roots are walked only if it finds nothing.
 */
#include "game/common/find_object.h"

namespace triform {

SceneObject* FindObject::Find(const SceneObject* parent, std::string_view name) {
    if (parent == nullptr) {
        return nullptr;
    }
    if (parent->name() == name) {
        // The cast lets callers search from a const parent and still change the result.
        return const_cast<SceneObject*>(parent);
    }
    for (std::size_t i = 0; i < parent->child_count(); ++i) {
        if (SceneObject* found = Find(parent->child(i), name)) {
            return found;
        }
    }
    return nullptr;
}

SceneObject* FindObject::FindInScene(const Scene& scene, std::string_view name) {
    if (SceneObject* active = scene.find(name)) {
        return active;
    }
    for (SceneObject* root : scene.roots()) {
        if (SceneObject* found = Find(root, name)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace triform
