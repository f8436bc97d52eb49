#include "platform/runner/sim_runner.h"

#include <algorithm>
#include <cmath>
#include <ostream>

#include "platform/core/engine.h"
#include "platform/core/field_codec.h"
#include "platform/core/log.h"
#include "platform/core/rotation_math.h"
#include "platform/input/input.h"
#include "platform/store/key_value_store.h"

namespace triform {
namespace {

using nlohmann::json;

std::map<std::string, SimRunner::Action>& actions() {
    static std::map<std::string, SimRunner::Action> table;
    return table;
}
std::map<std::string, SimRunner::Query>& queries() {
    static std::map<std::string, SimRunner::Query> table;
    return table;
}

// Field values in scripts name objects by path ("level/General"); null is no object.
class PathContext : public RefContext {
  public:
    explicit PathContext(Engine& engine) : engine_(engine) {}
    bool resolve(const json& value, ObjectRef& out, std::string& error) const override {
        if (value.is_null()) {
            out = {};
            return true;
        }
        if (!value.is_string() || engine_.scene() == nullptr) {
            error = "expected an object path or null, got " + value.dump();
            return false;
        }
        SceneObject* object = engine_.scene()->find_path(value.get<std::string>());
        if (object == nullptr) {
            error = "no object at path '" + value.get<std::string>() + "'";
            return false;
        }
        out = object->ref();
        return true;
    }
    bool template_exists(std::string_view name) const override {
        return engine_.content() != nullptr && engine_.content()->has_template(name);
    }

  private:
    Engine& engine_;
};

bool read_string(const json& request, const char* key, std::string& out, std::string& error) {
    if (!request.contains(key) || !request[key].is_string()) {
        error = std::string("needs \"") + key + "\" (text)";
        return false;
    }
    out = request[key].get<std::string>();
    return true;
}

bool read_number(const json& request, const char* key, double& out, std::string& error) {
    if (!request.contains(key) || !request[key].is_number()) {
        error = std::string("needs \"") + key + "\" (number)";
        return false;
    }
    out = request[key].get<double>();
    return true;
}

const TypeInfo* type_named(const json& request, std::string& error) {
    std::string name;
    if (!read_string(request, "component", name, error)) {
        return nullptr;
    }
    const TypeInfo* type = TypeRegistry::instance().find(name);
    if (type == nullptr) {
        error = "unknown component type '" + name + "'";
    }
    return type;
}

json vec_json(const glm::vec3& v) {
    return {v.x, v.y, v.z};
}

}  // namespace

void SimRunner::register_action(std::string name, Action action) {
    actions()[std::move(name)] = std::move(action);
}

void SimRunner::register_query(std::string name, Query query) {
    queries()[std::move(name)] = std::move(query);
}

SimRunner::SimRunner(Engine& engine, Input& input, KeyValueStore& store, std::ostream& out)
    : engine_(engine), input_(input), store_(store), out_(out) {}

SceneObject* SimRunner::object_at(const json& request, const char* key, std::string& error) {
    std::string path;
    if (!read_string(request, key, path, error)) {
        return nullptr;
    }
    SceneObject* object = engine_.scene() != nullptr ? engine_.scene()->find_path(path) : nullptr;
    if (object == nullptr) {
        error = "no object at path '" + path + "'";
    }
    return object;
}

Component* SimRunner::component_at(const json& request, std::string& error) {
    SceneObject* object = object_at(request, "path", error);
    if (object == nullptr) {
        return nullptr;
    }
    const TypeInfo* type = type_named(request, error);
    if (type == nullptr) {
        return nullptr;
    }
    Component* component = object->get_component_by_type_name(type->name);
    if (component == nullptr) {
        error = "object '" + object->path() + "' has no " + type->name;
    }
    return component;
}

bool SimRunner::validate(const json& script, std::string& error) const {
    if (!script.is_object()) {
        error = "a script is a JSON object {\"dt\": ..., \"until\": ..., \"actions\": [...]}";
        return false;
    }
    if (script.contains("dt") && (!script["dt"].is_number() || script["dt"].get<double>() <= 0)) {
        error = "dt: expected a positive number of seconds";
        return false;
    }
    if (script.contains("until") && !script["until"].is_number()) {
        error = "until: expected seconds";
        return false;
    }
    if (!script.contains("actions")) {
        return true;
    }
    if (!script["actions"].is_array()) {
        error = "actions: expected a list";
        return false;
    }
    static const char* kBuiltIn[] = {"touch",      "mouse",      "key",        "call",
                                     "set",        "set_static", "place",      "store",
                                     "save_store", "load_scene", "time_scale", "query"};
    for (std::size_t i = 0; i < script["actions"].size(); ++i) {
        const json& a = script["actions"][i];
        const std::string where = "actions[" + std::to_string(i) + "]";
        if (!a.is_object() || !a.contains("do") || !a["do"].is_string()) {
            error = where + ": expected {\"at\": seconds, \"do\": \"...\"}";
            return false;
        }
        if (a.contains("at") && !a["at"].is_number()) {
            error = where + ": at: expected seconds";
            return false;
        }
        const std::string name = a["do"].get<std::string>();
        const bool known = std::any_of(std::begin(kBuiltIn), std::end(kBuiltIn),
                                       [&](const char* b) { return name == b; }) ||
                           actions().contains(name);
        if (!known) {
            error = where + ": unknown action '" + name + "'";
            return false;
        }
    }
    return true;
}

int SimRunner::run(const json& script) {
    if (!begin(script)) {
        return 2;
    }
    while (true) {
        if (!apply_due_actions()) {
            return 2;
        }
        if (finished()) {
            break;
        }
        input_.begin_frame();
        engine_.step(static_cast<float>(dt_));
        frame_done();
        if (engine_.quit_requested()) {
            break;
        }
    }
    out_.flush();
    return 0;
}

bool SimRunner::begin(const json& script) {
    std::string error;
    if (!validate(script, error)) {
        out_ << json{{"error", error}}.dump() << "\n";
        out_.flush();
        return false;
    }
    dt_ = script.value("dt", 1.0 / 60.0);
    pending_.clear();
    if (script.contains("actions")) {
        for (const json& a : script["actions"]) {
            pending_.push_back(a);
        }
    }
    std::stable_sort(pending_.begin(), pending_.end(), [](const json& a, const json& b) {
        return a.value("at", 0.0) < b.value("at", 0.0);
    });
    until_ = script.value("until", -1.0);
    if (until_ < 0) {
        until_ = pending_.empty() ? 0.0 : pending_.back().value("at", 0.0);
    }
    next_ = 0;
    now_ = 0.0;
    return true;
}

bool SimRunner::apply_due_actions() {
    const double epsilon = dt_ * 1e-3;
    std::string error;
    while (next_ < pending_.size() && pending_[next_].value("at", 0.0) <= now_ + epsilon) {
        const json& action = pending_[next_];
        if (!apply(action, error)) {
            out_ << json{{"error", error}, {"action", action}}.dump() << "\n";
            out_.flush();
            return false;
        }
        ++next_;
    }
    return true;
}

bool SimRunner::finished() const {
    return now_ + dt_ * 1e-3 >= until_;
}

void SimRunner::frame_done() {
    now_ += dt_;
    if (after_frame_) {
        after_frame_(now_);
    }
}

bool SimRunner::apply(const json& action, std::string& error) {
    const std::string name = action["do"].get<std::string>();
    const std::string prefix =
        "action '" + name + "' at " + fmt::format("{:g}", action.value("at", 0.0)) + " s: ";
    auto fail = [&](const std::string& message) {
        error = prefix + message;
        return false;
    };
    std::string message;
    if (name == "query") {
        return run_query(action, error) || fail(error);
    }
    if (name == "touch") {
        double finger = 0, x = 0, y = 0;
        std::string phase;
        if (!read_number(action, "finger", finger, message) ||
            !read_string(action, "phase", phase, message)) {
            return fail(message);
        }
        const bool needs_position = phase != "cancelled" && phase != "canceled";
        if (needs_position &&
            (!read_number(action, "x", x, message) || !read_number(action, "y", y, message))) {
            return fail(message);
        }
        const int id = static_cast<int>(finger);
        const glm::vec2 at(static_cast<float>(x), static_cast<float>(y));
        if (phase == "began") {
            input_.finger_down(id, at);
        } else if (phase == "moved") {
            input_.finger_move(id, at);
        } else if (phase == "ended") {
            input_.finger_up(id, at);
        } else if (phase == "cancelled" || phase == "canceled") {
            input_.finger_cancel(id);
        } else {
            return fail("phase must be began, moved, ended or cancelled");
        }
        return true;
    }
    if (name == "mouse") {
        double x = 0, y = 0;
        if (action.contains("x") || action.contains("y")) {
            if (!read_number(action, "x", x, message) || !read_number(action, "y", y, message)) {
                return fail(message);
            }
            input_.mouse_move({static_cast<float>(x), static_cast<float>(y)});
        }
        if (action.contains("down")) {
            if (!action["down"].is_boolean()) {
                return fail("down: expected bool");
            }
            input_.mouse_button_event(action.value("button", 0), action["down"].get<bool>());
        }
        return true;
    }
    if (name == "key") {
        std::string key_text;
        Key key;
        if (!read_string(action, "key", key_text, message)) {
            return fail(message);
        }
        if (!key_from_name(key_text, key)) {
            return fail("unknown key '" + key_text + "'");
        }
        input_.key_event(key, action.value("down", true));
        return true;
    }
    if (name == "call") {
        Component* component = component_at(action, message);
        std::string op_name;
        if (component == nullptr || !read_string(action, "op", op_name, message)) {
            return fail(message);
        }
        const OpInfo* op = component->type_info()->find_op(op_name);
        if (op == nullptr) {
            return fail(std::string(component->type_name()) + " has no operation '" + op_name +
                        "'");
        }
        if (!op->argument_type.empty() && !action.contains("arg")) {
            return fail(op_name + " needs \"arg\" (" + op->argument_type + ")");
        }
        try {
            op->call(*component, action.value("arg", json()));
        } catch (const json::exception&) {
            return fail("arg: expected " + op->argument_type);
        }
        return true;
    }
    if (name == "set" || name == "set_static") {
        Component* component = nullptr;
        const TypeInfo* type = nullptr;
        if (name == "set") {
            component = component_at(action, message);
            type = component != nullptr ? component->type_info() : nullptr;
        } else {
            type = type_named(action, message);
        }
        std::string field_name;
        if (type == nullptr || !read_string(action, "field", field_name, message)) {
            return fail(message);
        }
        const FieldInfo* field = type->find_field(field_name);
        if (field == nullptr || field->is_static != (name == "set_static")) {
            return fail(type->name + " has no " + (name == "set" ? "" : "class-wide ") + "field '" +
                        field_name + "'");
        }
        if (!action.contains("value")) {
            return fail("needs \"value\"");
        }
        PathContext context(engine_);
        if (!field->write(component, action["value"], context, message)) {
            return fail(type->name + "." + field_name + ": " + message);
        }
        return true;
    }
    if (name == "place") {
        SceneObject* object = object_at(action, "path", message);
        if (object == nullptr) {
            return fail(message);
        }
        glm::vec3 v;
        if (action.contains("position")) {
            if (!codec_detail::read_floats(action["position"], &v.x, 3, message)) {
                return fail("position: " + message);
            }
            object->set_position(v);
        }
        if (action.contains("rotation")) {
            if (!codec_detail::read_floats(action["rotation"], &v.x, 3, message)) {
                return fail("rotation: " + message);
            }
            object->set_euler_angles(v);
        }
        if (action.contains("active")) {
            if (!action["active"].is_boolean()) {
                return fail("active: expected bool");
            }
            object->set_active(action["active"].get<bool>());
        }
        return true;
    }
    if (name == "store") {
        std::string key;
        if (!read_string(action, "key", key, message)) {
            return fail(message);
        }
        if (action.contains("int") && action["int"].is_number_integer()) {
            store_.set_int(key, action["int"].get<int>());
        } else if (action.contains("text") && action["text"].is_string()) {
            store_.set_string(key, action["text"].get<std::string>());
        } else {
            return fail("needs \"int\" (integer) or \"text\" (text)");
        }
        return true;
    }
    if (name == "save_store") {
        store_.save();
        return true;
    }
    if (name == "load_scene") {
        std::string scene;
        if (!read_string(action, "name", scene, message)) {
            return fail(message);
        }
        engine_.load_scene(scene);
        return true;
    }
    if (name == "time_scale") {
        double scale = 1;
        if (!read_number(action, "value", scale, message)) {
            return fail(message);
        }
        engine_.set_time_scale(static_cast<float>(scale));
        return true;
    }
    auto extension = actions().find(name);
    if (extension != actions().end()) {
        return extension->second(*this, action, message) || fail(message);
    }
    return fail("unknown action");
}

bool SimRunner::run_query(const json& action, std::string& error) {
    if (!action.contains("get") || !action["get"].is_array()) {
        error = "query needs \"get\": [ {\"active\": \"path\"}, ... ]";
        return false;
    }
    json results = json::array();
    for (const json& request : action["get"]) {
        if (!request.is_object() || request.empty()) {
            error = "each query is an object such as {\"active\": \"level\"}";
            return false;
        }
        // JSON objects keep their keys sorted, so the kind is the key that names a query, not
        // the first key ({"field": ..., "component": ..., "name": ...} starts with "component").
        static const char* kBuiltInQueries[] = {
            "active",    "active_self", "exists", "position", "rotation", "field",     "static",
            "store_int", "store_text",  "log",    "scene",    "time",     "time_scale"};
        std::string kind = request.begin().key();
        for (const auto& item : request.items()) {
            const bool known = std::any_of(std::begin(kBuiltInQueries), std::end(kBuiltInQueries),
                                           [&](const char* q) { return item.key() == q; }) ||
                               queries().contains(item.key());
            if (known) {
                kind = item.key();
                break;
            }
        }
        json value;
        std::string message;
        bool ok = true;
        auto object_for = [&](const char* key) -> SceneObject* {
            SceneObject* o = object_at(request, key, message);
            ok = o != nullptr;
            return o;
        };
        if (kind == "active") {
            if (SceneObject* o = object_for("active")) {
                value = o->active_in_hierarchy();
            }
        } else if (kind == "active_self") {
            if (SceneObject* o = object_for("active_self")) {
                value = o->active_self();
            }
        } else if (kind == "exists") {
            value = request["exists"].is_string() && engine_.scene() != nullptr &&
                    engine_.scene()->find_path(request["exists"].get<std::string>()) != nullptr;
        } else if (kind == "position") {
            if (SceneObject* o = object_for("position")) {
                value = vec_json(o->position());
            }
        } else if (kind == "rotation") {
            if (SceneObject* o = object_for("rotation")) {
                value = vec_json(o->euler_angles());
            }
        } else if (kind == "field") {
            json at = request;
            at["path"] = request["field"];
            Component* component = component_at(at, message);
            std::string field_name;
            ok = component != nullptr && read_string(request, "name", field_name, message);
            if (ok) {
                const FieldInfo* field = component->type_info()->find_field(field_name);
                if (field == nullptr) {
                    ok = false;
                    message =
                        std::string(component->type_name()) + " has no field '" + field_name + "'";
                } else {
                    value = field->read(component);
                }
            }
        } else if (kind == "static") {
            json at = request;
            at["component"] = request["static"];
            const TypeInfo* type = type_named(at, message);
            std::string field_name;
            ok = type != nullptr && read_string(request, "name", field_name, message);
            if (ok) {
                const FieldInfo* field = type->find_field(field_name);
                if (field == nullptr || !field->is_static) {
                    ok = false;
                    message = type->name + " has no class-wide field '" + field_name + "'";
                } else {
                    value = field->read(nullptr);
                }
            }
        } else if (kind == "store_int") {
            value = request["store_int"].is_string()
                        ? json(store_.get_int(request["store_int"].get<std::string>(), 0))
                        : json();
        } else if (kind == "store_text") {
            value = request["store_text"].is_string()
                        ? json(store_.get_string(request["store_text"].get<std::string>()))
                        : json();
        } else if (kind == "log") {
            value = json::array();
            for (const log::Line& line : log::drain_recorded()) {
                value.push_back((line.level == log::Level::Error ? "error: " : "info: ") +
                                line.text);
            }
        } else if (kind == "scene") {
            value = engine_.active_scene_name();
        } else if (kind == "time") {
            value = engine_.time().time;
        } else if (kind == "time_scale") {
            value = engine_.time().time_scale;
        } else if (auto extension = queries().find(kind); extension != queries().end()) {
            ok = extension->second(*this, request, value, message);
        } else {
            ok = false;
            message = "unknown query '" + kind + "'";
        }
        if (!ok) {
            error = "query " + request.dump() + ": " + message;
            return false;
        }
        json result = request;
        result["value"] = value;
        results.push_back(result);
    }
    json line = {
        {"t", std::round(now_ * 1e6) / 1e6}, {"frame", engine_.time().frame}, {"results", results}};
    if (action.contains("label")) {
        line["label"] = action["label"];
    }
    // Each line as it happens: a window session's watcher reads them while the game runs.
    out_ << line.dump() << std::endl;
    return true;
}

}  // namespace triform
