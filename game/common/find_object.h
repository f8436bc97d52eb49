#pragma once
// The lookups most behaviours use to reach the named objects below "level".
#include <string_view>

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

}  // namespace triform
