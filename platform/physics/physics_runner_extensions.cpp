/*
 * Adds a runner query that answers with a JSON array of object paths, read from the touching pairs
 * that the last physics step stored.
 */
#include "platform/physics/physics_runner_extensions.h"

#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/runner/sim_runner.h"

namespace triform {

void register_physics_runner_extensions() {
    SimRunner::register_query("contacts", [](SimRunner& runner, const nlohmann::json& request,
                                             nlohmann::json& value, std::string& error) {
        SceneObject* object = runner.object_at(request, "contacts", error);
        if (object == nullptr) {
            return false;
        }
        PhysicsWorld* world = object->scene().system<PhysicsWorld>();
        value = nlohmann::json::array();
        // A scene without physics counts as having no contacts, not as a failed query, so the
        // answer is an empty array.
        if (world == nullptr) {
            return true;
        }
        for (const ObjectRef& other : world->contacts_of(*object)) {
            if (other) {
                value.push_back(other->path());
            }
        }
        return true;
    });
}

}  // namespace triform
