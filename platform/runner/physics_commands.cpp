// Runner query {"contacts": "object/path"}: the paths of what the object's colliders touch now
// (triggers and collisions).
#include "platform/core/engine.h"
#include "platform/physics/physics_world.h"
#include "platform/runner/runner_args.h"
#include "platform/runner/runner_table.h"

namespace triform {

void add_physics_commands(RunnerTable& table) {
    table.add_query("contacts", [](RunnerArgs& a, nlohmann::json& value) {
        SceneObject* object = a.object("contacts");
        if (object == nullptr) {
            return false;
        }
        PhysicsWorld* world = object->scene().system<PhysicsWorld>();
        value = nlohmann::json::array();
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
