#pragma once
// A closed street path for traffic: waypoints in driving order, the last leading back to
// the first.
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/type_builder.h"

namespace triform {

class PathTrafficc : public Behaviour {
  public:
    static void reflect(TypeBuilder<PathTrafficc>& t);

    std::vector<ObjectRef> nodes;

    int node_count() const { return static_cast<int>(nodes.size()); }
    // The world position of waypoint `id`; an index out of range or a destroyed waypoint
    // reads the path's own position (with a check failure: callers keep ids in range).
    glm::vec3 GetNodepos(int id);

    void check(std::vector<std::string>& problems) const;
};

}  // namespace triform
