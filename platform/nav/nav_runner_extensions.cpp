/*
 * Answers the runner's "agent" query with a JSON snapshot of one walker: whether it is on the
 * mesh, its goal, distance left and velocity. The query works once
 * register_nav_runner_extensions() has run.
 */
#include <cmath>
#include <string>

#include "platform/core/scene_object.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_module.h"
#include "platform/runner/sim_runner.h"

namespace triform {
namespace {

using nlohmann::json;

json vec_json(const glm::vec3& v) {
    return json::array({v.x, v.y, v.z});
}

// Returns false with the reason in `error`; `value` is written in one go at the end, so a failed
// query leaves it untouched.
bool agent_query(SimRunner& runner, const json& request, json& value, std::string& error) {
    SceneObject* object = runner.object_at(request, "agent", error);
    if (object == nullptr) {
        return false;
    }
    const NavMeshAgent* agent = object->get_component<NavMeshAgent>();
    if (agent == nullptr) {
        error = "object '" + object->path() + "' has no NavMeshAgent";
        return false;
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

void register_nav_runner_extensions() {
    SimRunner::register_query("agent", agent_query);
}

}  // namespace triform
