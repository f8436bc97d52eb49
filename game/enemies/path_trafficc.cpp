/*
 * Holds the waypoints of a path and looks up their positions by index. The check reports every bad
 * entry in one pass, while the lookup still returns a usable position when an entry can't be
 * resolved.
 */
#include "game/enemies/path_trafficc.h"

#include "platform/core/check.h"
#include "platform/core/scene_object.h"

namespace triform {

void PathTrafficc::reflect(TypeBuilder<PathTrafficc>& t) {
    t.field("nodes", &PathTrafficc::nodes).check(&PathTrafficc::check);
    // Its result is for callers in code; by name it only checks the index.
    t.op("GetNodepos", &PathTrafficc::GetNodepos);
}

void PathTrafficc::check(std::vector<std::string>& problems) const {
    if (nodes.empty()) {
        problems.push_back("nodes: a path needs at least one waypoint");
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (!nodes[i]) {
            problems.push_back("nodes: waypoint " + std::to_string(i) + " names no object");
        }
    }
}

glm::vec3 PathTrafficc::GetNodepos(int id) {
    // With three waypoints the valid ids are 0 to 2. The range test comes before the cast, since a
    // negative id would turn into a huge index.
    if (!TRIFORM_CHECK(id >= 0 && id < node_count())) {
        return object().position();
    }
    SceneObject* node = nodes[static_cast<std::size_t>(id)].get();
    return node != nullptr ? node->position() : object().position();
}

}  // namespace triform
