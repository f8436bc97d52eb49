// Runner query {"agent": "object/path"}: its navigation agent's {on_mesh, destination,
// remaining_distance, velocity}.
#include <cmath>
#include <string>

#include "platform/core/scene_object.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/runner/runner_args.h"
#include "platform/runner/runner_table.h"

namespace triform {
namespace {

using nlohmann::json;

json vec_json(const glm::vec3& v) {
    return json::array({v.x, v.y, v.z});
}

bool agent_query(RunnerArgs& a, json& value) {
    SceneObject* object = a.object("agent");
    if (object == nullptr) {
        return false;
    }
    const NavMeshAgent* agent = object->get_component<NavMeshAgent>();
    if (agent == nullptr) {
        return a.fail("object '" + object->path() + "' has no NavMeshAgent");
    }
    const float remaining = agent->remaining_distance();
    value = {{"on_mesh", agent->is_on_nav_mesh()},
             {"destination", vec_json(agent->destination())},
             // JSON has no infinity: an unknown distance reads as null.
             {"remaining_distance", std::isfinite(remaining) ? json(remaining) : json()},
             {"velocity", vec_json(agent->velocity())}};
    return true;
}

}  // namespace

void add_nav_commands(RunnerTable& table) {
    table.add_query("agent", agent_query);
}

}  // namespace triform
