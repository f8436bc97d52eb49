#pragma once
// The object helpers most behaviours use: lookups of the named objects below "level" or in
// the scene, components on an object or below it, and null-safe activation of fields that may
// be unset.
#include <string_view>
#include <vector>

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace triform {

class FindObject {
  public:
    // The first object named exactly `name` in the subtree of `parent`, starting with `parent`
    // itself, depth-first pre-order, children in their order. Inactive objects are included.
    // Returns null when nothing matches (or when `parent` is null).
    static SceneObject* Find(const SceneObject* parent, std::string_view name);

    // An object named `name` anywhere in `scene`: an active one if there is one, else the
    // first inactive one by roots in order. A level's play area starts inactive during its
    // intro, so behaviours that start then look their objects up with this.
    static SceneObject* FindInScene(const Scene& scene, std::string_view name);
};

namespace objects {

// Activates or deactivates the object; nothing when the reference is unset or gone.
inline void set_active(const ObjectRef& object, bool active) {
    if (SceneObject* o = object.get()) {
        o->set_active(active);
    }
}

inline void set_all_active(const std::vector<ObjectRef>& objects, bool active) {
    for (const ObjectRef& object : objects) {
        set_active(object, active);
    }
}

// The object is set and active in the hierarchy.
inline bool is_active(const ObjectRef& object) {
    const SceneObject* o = object.get();
    return o != nullptr && o->active_in_hierarchy();
}

// The object's own T, else the first T below it (inactive objects included), or null.
template <typename T>
T* component_on(const ObjectRef& object) {
    const SceneObject* o = object.get();
    if (o == nullptr) {
        return nullptr;
    }
    if (T* own = o->get_component<T>()) {
        return own;
    }
    return o->get_component_in_children<T>(true);
}

// Plays the object's own `Source` (a sound source), else the first one below it; nothing when
// the reference is unset or gone or there is none.
template <typename Source>
void play(const ObjectRef& object) {
    if (Source* source = component_on<Source>(object)) {
        source->play();
    }
}

}  // namespace objects

}  // namespace triform
