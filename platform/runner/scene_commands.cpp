// Runner actions and queries on the running scene: its objects, their components' fields and
// operations, the class-wide fields, the clock and the log.
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/type_registry.h"
#include "platform/runner/path_context.h"
#include "platform/runner/runner_args.h"
#include "platform/runner/runner_table.h"
#include "platform/runner/sim_runner.h"
#include "platform/runner/state_hash.h"

namespace triform {
namespace {

using nlohmann::json;

json vec_json(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

// Relies on component() recording a problem when it finds nothing, so no line before the ok()
// check may use the pointer.
bool call(RunnerArgs& a) {
    Component* component = a.component();
    const std::string op_name = a.text("op");
    if (!a.ok()) {
        return false;
    }
    const OpInfo* op = component->type_info()->find_op(op_name);
    if (op == nullptr) {
        return a.fail(std::string(component->type_name()) + " has no operation '" + op_name + "'");
    }
    if (!op->argument_type.empty() && !a.has("arg")) {
        return a.fail(op_name + " needs \"arg\" (" + op->argument_type + ")");
    }
    // One branch is a fresh json, so the conditional yields a temporary (a copy of the argument,
    // or null), and binding it to a const reference keeps it alive until the function returns.
    const json& argument = a.has("arg") ? a.request()["arg"] : json();
    if (!op->argument_type.empty() && !a.argument_fits(argument, op->argument_type)) {
        return false;
    }
    // A value that passed the check above can still throw when the operation converts it; that
    // becomes a script error instead of escaping the runner.
    try {
        op->call(*component, argument);
    } catch (const json::exception&) {
        return a.fail("arg: expected " + op->argument_type);
    }
    return true;
}

// Serves both set and set_static. A class-wide field has no instance, so the type is looked up by
// name and write gets a null component.
bool set_field(RunnerArgs& a, bool class_wide) {
    Component* component = class_wide ? nullptr : a.component();
    const TypeInfo* type = class_wide             ? a.type("component")
                           : component != nullptr ? component->type_info()
                                                  : nullptr;
    const std::string field_name = a.text("field");
    if (!a.ok()) {
        return false;
    }
    // A field of the other kind counts as missing, so set cannot reach a class-wide field and
    // set_static cannot write an instance field through a null component.
    const FieldInfo* field = type->find_field(field_name);
    if (field == nullptr || field->is_static != class_wide) {
        return a.fail(type->name + " has no " + (class_wide ? "class-wide " : "") + "field '" +
                      field_name + "'");
    }
    if (!a.has("value")) {
        return a.fail("needs \"value\"");
    }
    PathContext context(a.engine());
    std::string message;
    if (!field->write(component, a.request()["value"], context, message)) {
        return a.fail(type->name + "." + field_name + ": " + message);
    }
    return true;
}

// Reads all the fields before moving anything, so a bad rotation leaves the position as it was.
// Each optional key is read only when present, since reading an absent one would record a problem.
bool place(RunnerArgs& a) {
    SceneObject* object = a.object("path");
    const bool moves = a.has("position");
    const bool turns = a.has("rotation");
    const bool switches = a.has("active");
    const glm::vec3 position =
        moves ? a.vec3("position", RunnerLimits::kMaxCoordinate) : glm::vec3(0.0f);
    const glm::vec3 rotation =
        turns ? a.vec3("rotation", RunnerLimits::kMaxDegrees) : glm::vec3(0.0f);
    const bool active = switches && a.flag("active");
    if (!a.ok()) {
        return false;
    }
    if (moves) {
        object->set_position(position);
    }
    if (turns) {
        object->set_euler_angles(rotation);
    }
    if (switches) {
        object->set_active(active);
    }
    return true;
}

bool load_scene(RunnerArgs& a) {
    const std::string name = a.text("name");
    if (!a.ok()) {
        return false;
    }
    a.engine().load_scene(name);
    return true;
}

bool time_scale(RunnerArgs& a) {
    const double scale = a.number("value", 0.0, RunnerLimits::kMaxTimeScale);
    if (!a.ok()) {
        return false;
    }
    a.engine().set_time_scale(static_cast<float>(scale));
    return true;
}

// A query on one object found by the path held in the query's own key.
template <typename Read>
RunnerTable::Query object_query(const char* key, Read read) {
    // Holds the key as a pointer, so callers must pass text that outlives the table, such as a
    // literal. On null, the false return relies on object() having recorded why.
    return [key, read](RunnerArgs& a, json& value) {
        SceneObject* object = a.object(key);
        if (object == nullptr) {
            return false;
        }
        value = read(*object);
        return true;
    };
}

// The object's path sits under "field" and the field's own name under "name". There is no
// is_static test, so a class-wide field can be read through an instance too.
bool field_query(RunnerArgs& a, json& value) {
    Component* component = a.component("field", "component");
    const std::string field_name = a.text("name");
    if (!a.ok()) {
        return false;
    }
    const FieldInfo* field = component->type_info()->find_field(field_name);
    if (field == nullptr) {
        return a.fail(std::string(component->type_name()) + " has no field '" + field_name + "'");
    }
    value = field->read(component);
    return true;
}

bool static_query(RunnerArgs& a, json& value) {
    const TypeInfo* type = a.type("static");
    const std::string field_name = a.text("name");
    if (!a.ok()) {
        return false;
    }
    const FieldInfo* field = type->find_field(field_name);
    // The read below gets a null component, so an instance field must be refused here.
    if (field == nullptr || !field->is_static) {
        return a.fail(type->name + " has no class-wide field '" + field_name + "'");
    }
    value = field->read(nullptr);
    return true;
}

// Looks the path up itself instead of through object(), because a missing object is an answer
// here, false, and not a failure. Having no scene gives false as well.
bool exists_query(RunnerArgs& a, json& value) {
    const std::string path = a.text("exists");
    Scene* scene = a.engine().scene();
    value = scene != nullptr && scene->find_path(path) != nullptr;
    return a.ok();
}

// {"count": {"tag": T} or {"name": part}, optional "all": true}: the objects with that tag or
// with `part` in their name, active in the hierarchy only unless "all".
bool count_query(RunnerArgs& a, json& value) {
    // operator[] on a const object needs the key to exist; print_query picks this handler by
    // finding "count" in the request.
    const json& request = a.request()["count"];
    // The two are equal when both or neither of tag and name are given; exactly one is required.
    if (!request.is_object() || request.contains("tag") == request.contains("name")) {
        return a.fail("count: expected {\"tag\": ...} or {\"name\": ...}, optional \"all\"");
    }
    // The inner object gets a reader of its own, whose problem has to be copied to the outer one
    // for the caller to see it.
    RunnerArgs count(a.runner(), request);
    const bool by_tag = count.has("tag");
    const std::string wanted = count.text(by_tag ? "tag" : "name");
    const bool all = count.has("all") && count.flag("all");
    if (!count.ok()) {
        return a.fail("count: " + count.error());
    }
    Scene* scene = a.engine().scene();
    std::vector<SceneObject*> stack =
        scene != nullptr ? scene->roots() : std::vector<SceneObject*>{};
    int found = 0;
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // Skipping before the children are pushed leaves out the whole subtree of an object about
        // to be destroyed.
        if (o->pending_destroy()) {
            continue;
        }
        // Tags must match in full, names only in part: "coin" finds "coin_3" and "big coin".
        const bool matches =
            by_tag ? o->tag() == wanted : o->name().find(wanted) != std::string::npos;
        found += matches && (all || o->active_in_hierarchy()) ? 1 : 0;
        for (std::size_t i = 0; i < o->child_count(); ++i) {
            if (SceneObject* c = o->child(i)) {
                stack.push_back(c);
            }
        }
    }
    value = found;
    return true;
}

bool log_query(RunnerArgs&, json& value) {
    // Starting from an empty array makes the answer [] and not null when there are no lines.
    // Levels other than Error are all labelled info.
    value = json::array();
    for (const log::Line& line : log::drain_recorded()) {
        value.push_back((line.level == log::Level::Error ? "error: " : "info: ") + line.text);
    }
    return true;
}

}  // namespace

// print_query picks the first key, in sorted order, that names a query. Adding a query called
// "component" or "name" would therefore take over requests that use these as plain fields, such as
// those of field_query.
void add_scene_commands(RunnerTable& table) {
    table.add_action("query", [](RunnerArgs& a) { return a.runner().print_query(a); });
    table.add_action("call", call);
    table.add_action("set", [](RunnerArgs& a) { return set_field(a, false); });
    table.add_action("set_static", [](RunnerArgs& a) { return set_field(a, true); });
    table.add_action("place", place);
    table.add_action("load_scene", load_scene);
    table.add_action("time_scale", time_scale);

    table.add_query("active", object_query("active", [](SceneObject& o) {
                        return json(o.active_in_hierarchy());
                    }));
    table.add_query("active_self", object_query("active_self", [](SceneObject& o) {
                        return json(o.active_self());
                    }));
    table.add_query("position", object_query("position", [](SceneObject& o) {
                        return vec_json(o.position());
                    }));
    table.add_query("rotation", object_query("rotation", [](SceneObject& o) {
                        return vec_json(o.euler_angles());
                    }));
    table.add_query("exists", exists_query);
    table.add_query("count", count_query);
    table.add_query("enabled", [](RunnerArgs& a, json& value) {
        const Component* component = a.component("enabled", "component");
        if (component != nullptr) {
            value = component->enabled();
        }
        return component != nullptr;
    });
    table.add_query("field", field_query);
    table.add_query("static", static_query);
    table.add_query("log", log_query);
    // Queries on the engine as a whole do not read their key's value, so {"scene": true} is
    // enough.
    table.add_query("scene", [](RunnerArgs& a, json& value) {
        value = a.engine().active_scene_name();
        return true;
    });
    table.add_query("time", [](RunnerArgs& a, json& value) {
        value = a.engine().time().time;
        return true;
    });
    // Covers the store as well as the engine, like the hash lines frame_done prints.
    table.add_query("hash", [](RunnerArgs& a, json& value) {
        value = hash_text(state_hash(a.engine(), &a.store()));
        return true;
    });
    table.add_query("time_scale", [](RunnerArgs& a, json& value) {
        value = a.engine().time().time_scale;
        return true;
    });
}

}  // namespace triform
