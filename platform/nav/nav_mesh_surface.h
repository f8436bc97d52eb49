#pragma once
// A walkable floor rectangle that has no collider (a painted path, a floor only agents use).
// It lies in its object's local x/z plane, centred on the object, `size` wide in x and z.
#include <glm/vec2.hpp>

#include "platform/core/component.h"
#include "platform/core/type_builder.h"

namespace triform {

class NavMeshSurface : public Component {
  public:
    glm::vec2 size{10.0f, 10.0f};  // x and z extent in the object's local space

    bool enabled_field() const { return enabled(); }
    void set_enabled_field(bool enabled) { set_enabled(enabled); }

    static void reflect(TypeBuilder<NavMeshSurface>& t);
};

}  // namespace triform
