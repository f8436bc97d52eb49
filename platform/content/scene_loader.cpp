/*
 * Turns parsed scene and template JSON into objects of a scene, in two passes. The first creates
 * objects, components and children depth first, records ids and queues component fields; the
 * second writes those fields once the ids are known, so a reference may point to an object further
 * down the file. Errors are gathered instead of stopping at the first, and if any were added,
 * everything created is destroyed again. Before all this, the ExpansionMeter refuses loads that
 * would grow too large. Queued fields point into the JSON, which has to stay alive until the
 * second pass is done.
 */
#include "platform/content/scene_loader.h"

#include <algorithm>
#include <map>
#include <set>

#include "platform/content/content_catalog.h"
#include "platform/content/expansion.h"
#include "platform/core/field_codec.h"
#include "platform/core/rotation_math.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"

namespace triform {
namespace {

using nlohmann::json;

// The ids of one file (a scene or one template instance) and where each object sits.
struct FileScope {
    std::string file;
    std::map<std::string, ObjectRef, std::less<>> ids;
};

class ScopeResolver : public RefContext {
  public:
    ScopeResolver(const FileScope& scope, const ContentCatalog& catalog)
        : scope_(scope), catalog_(catalog) {}

    bool resolve(const json& value, ObjectRef& out, std::string& error) const override {
        // null is a valid value and gives an empty reference; an id that is not found is an error.
        if (value.is_null()) {
            out = {};
            return true;
        }
        if (!value.is_object() || !value.contains("ref") || !value["ref"].is_string()) {
            error = "expected a reference {\"ref\": \"id\"} or null, got " + json_excerpt(value);
            return false;
        }
        const std::string id = value["ref"].get<std::string>();
        // Only this scope is searched: a field in a template can't name an id of the scene that
        // uses it, nor the scene an id inside the template. To get inside, a reference names the
        // instance's id and adds a path.
        auto it = scope_.ids.find(id);
        if (it == scope_.ids.end()) {
            error = "dangling reference: no object with id '" + id + "'";
            return false;
        }
        out = it->second;
        if (value.contains("path")) {
            if (!value["path"].is_string()) {
                error = "reference path must be text";
                return false;
            }
            const std::string path = value["path"].get<std::string>();
            // If the handle turns out empty, it ends in the same error as a path that leads
            // nowhere.
            SceneObject* target = out ? out->find_child(path) : nullptr;
            if (target == nullptr) {
                error = "dangling reference: '" + id + "' has no descendant '" + path + "'";
                return false;
            }
            out = target->ref();
        }
        return true;
    }

    bool template_exists(std::string_view name) const override {
        return catalog_.has_template(name);
    }

  private:
    const FileScope& scope_;
    const ContentCatalog& catalog_;
};

// A field found in the first pass and waiting for the second. Everything here is borrowed: the
// value from the parsed JSON, the scope and prefix from the Builder, which holds them by
// unique_ptr so that their addresses stay put as its vectors grow.
struct PendingField {
    Component* component;
    const FieldInfo* field;
    const json* value;
    const FileScope* scope;
    const std::string* prefix;  // "file: object path: components[i] (Type)", one per component
    // "prefix.field", made only for an error message.
    std::string where() const { return *prefix + "." + field->name; }
};

const std::set<std::string, std::less<>> kObjectKeys = {
    "id",       "name",     "tag",   "layer",      "active",
    "position", "rotation", "scale", "components", "children"};
// There is no "components" here: an instance changes its template's components through
// "overrides", so that key is reported as unknown.
const std::set<std::string, std::less<>> kInstanceKeys = {
    "template", "id",       "name",  "tag",       "layer",   "active",
    "position", "rotation", "scale", "overrides", "children"};

// One Builder serves one load. Build first, then call resolve_fields, then discard if errors were
// added; resolving earlier would miss ids that are not recorded yet.
class Builder {
  public:
    Builder(const ContentCatalog& catalog, Scene& scene, std::vector<std::string>& errors)
        : catalog_(catalog), scene_(scene), errors_(errors) {}

    // Builds one object (or template instance) under `parent` within `scope`.
    SceneObject* build(const json& node, SceneObject* parent, FileScope& scope,
                       const std::string& parent_path) {
        if (!node.is_object()) {
            error(scope.file, parent_path, "expected an object, got " + json_excerpt(node));
            return nullptr;
        }
        // An instance has its own set of keys and takes its object from the template, so it leaves
        // before the checks for plain objects.
        if (node.contains("template")) {
            return build_instance(node, parent, scope, parent_path);
        }
        // The expansion was measured before building; this only keeps the recursion bounded
        // should the two ever disagree.
        if (depth_ >= kMaxObjectDepth) {
            error(scope.file, parent_path,
                  "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels");
            return nullptr;
        }
        ++depth_;
        struct Leave {
            int& depth;
            ~Leave() { --depth; }
        } leave{depth_};
        const std::string name = node.contains("name") && node["name"].is_string()
                                     ? node["name"].get<std::string>()
                                     : std::string();
        const std::string path = parent_path.empty() ? name : parent_path + "/" + name;
        // A nameless object is reported and still built under a filler name, so mistakes further
        // down in it show up in the same run.
        if (!node.contains("name") || !node["name"].is_string() || name.empty()) {
            error(scope.file, path.empty() ? "<unnamed>" : path, "\"name\" must be non-empty text");
        }
        for (const auto& [key, value] : node.items()) {
            if (!kObjectKeys.contains(key)) {
                error(scope.file, path, "unknown key '" + key + "'");
            }
        }
        SceneObject& object = scene_.create_object(name.empty() ? "<unnamed>" : name, parent);
        // Recorded before its children are built, so parents come ahead of their children in this
        // list, and discard can find the object even if a later step adds an error.
        created_.push_back(object.ref());
        apply_common(node, object, scope, path);
        if (node.contains("components")) {
            build_components(node["components"], object, scope, path);
        }
        build_children(node, object, scope, path);
        return &object;
    }

    void resolve_fields(std::vector<FieldWrite>* writes) {
        // Fields are written in the order they were queued. A template's own fields were queued
        // before the overrides of its instance, so the override is written last and wins; with
        // nested templates the outermost one does.
        for (const PendingField& p : pending_) {
            ScopeResolver resolver(*p.scope, catalog_);
            std::string message;
            if (!p.field->write(p.component, *p.value, resolver, message)) {
                errors_.push_back(p.where() + ": " + message);
            } else if (writes != nullptr) {
                writes->push_back({p.component, p.field});
            }
        }
        pending_.clear();
    }

    void discard() {
        // Roots go first, newest first. An object built under a parent from outside the load, as a
        // spawned template can be, has a parent and is left to the second loop.
        for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
            if (SceneObject* o = it->get(); o != nullptr && o->parent() == nullptr) {
                scene_.destroy_immediate(*o);
            }
        }
        for (const ObjectRef& ref : created_) {
            // An object that is already destroyed gives null here and is skipped.
            if (SceneObject* o = ref.get()) {
                scene_.destroy_immediate(*o);
            }
        }
        created_.clear();
    }

  private:
    void error(const std::string& file, const std::string& path, const std::string& message) {
        errors_.push_back(file + ": " + (path.empty() ? "<root>" : path) + ": " + message);
    }

    void register_id(const json& node, SceneObject& object, FileScope& scope,
                     const std::string& path) {
        if (!node.contains("id")) {
            return;
        }
        if (!node["id"].is_string()) {
            error(scope.file, path, "\"id\" must be text");
            return;
        }
        const std::string id = node["id"].get<std::string>();
        // emplace keeps the first object under a repeated id. The load fails anyway, but
        // references to that id still resolve and add no misleading errors about a missing object.
        if (!scope.ids.emplace(id, object.ref()).second) {
            error(scope.file, path, "duplicate id '" + id + "'");
        }
    }

    // Sets what plain objects, instances and overrides share. A missing key changes nothing, so an
    // instance keeps what its template set.
    void apply_common(const json& node, SceneObject& object, FileScope& scope,
                      const std::string& path) {
        register_id(node, object, scope, path);
        auto read_vec3 = [&](const char* key, glm::vec3& out) {
            if (!node.contains(key)) {
                return false;
            }
            std::string message;
            if (!codec_detail::read_floats(node[key], &out.x, 3, message)) {
                error(scope.file, path, std::string(key) + ": " + message);
                return false;
            }
            return true;
        };
        glm::vec3 v;
        if (read_vec3("position", v)) {
            object.set_local_position(v);
        }
        if (read_vec3("rotation", v)) {
            object.set_local_rotation(quat_from_euler_degrees(v));
        }
        if (read_vec3("scale", v)) {
            object.set_local_scale(v);
        }
        if (node.contains("tag")) {
            if (node["tag"].is_string()) {
                object.set_tag(node["tag"].get<std::string>());
            } else {
                error(scope.file, path, "tag: expected text");
            }
        }
        if (node.contains("layer")) {
            // A failed read and a number out of range end in one message, so the text from
            // read_int is dropped. 31 passes, 32 does not.
            int layer = -1;
            std::string ignored;
            if (codec_detail::read_int(node["layer"], layer, ignored) && layer >= 0 && layer < 32) {
                object.set_layer(layer);
            } else {
                error(scope.file, path, "layer: expected an int from 0 to 31");
            }
        }
        if (node.contains("active")) {
            if (node["active"].is_boolean()) {
                object.set_active(node["active"].get<bool>());
            } else {
                error(scope.file, path, "active: expected bool");
            }
        }
    }

    void build_components(const json& list, SceneObject& object, FileScope& scope,
                          const std::string& path) {
        if (!list.is_array()) {
            error(scope.file, path, "components: expected a list");
            return;
        }
        for (std::size_t i = 0; i < list.size(); ++i) {
            const json& entry = list[i];
            const std::string at = "components[" + std::to_string(i) + "]";
            // A broken entry is skipped and the rest of the list is still read; the indexes in
            // messages count from 0.
            if (!entry.is_object() || !entry.contains("type") || !entry["type"].is_string()) {
                error(scope.file, path, at + ": expected {\"type\": \"...\", \"fields\": {...}}");
                continue;
            }
            for (const auto& [key, value] : entry.items()) {
                if (key != "type" && key != "fields" && key != "enabled") {
                    error(scope.file, path, at + ": unknown key '" + key + "'");
                }
            }
            const std::string type_name = entry["type"].get<std::string>();
            const TypeInfo* type = TypeRegistry::instance().find(type_name);
            // A registered type without a create function can't be built from JSON and is reported
            // like an unknown one.
            if (type == nullptr || !type->create) {
                error(scope.file, path, at + ": unknown component type '" + type_name + "'");
                continue;
            }
            Component& component = object.add_component(type->create(), type);
            if (entry.contains("enabled")) {
                if (entry["enabled"].is_boolean()) {
                    component.set_enabled(entry["enabled"].get<bool>());
                } else {
                    error(scope.file, path, at + " (" + type_name + ").enabled: expected bool");
                }
            }
            if (entry.contains("fields")) {
                queue_fields(entry["fields"], component, *type, scope, path, at);
            }
        }
    }

    void queue_fields(const json& fields, Component& component, const TypeInfo& type,
                      const FileScope& scope, const std::string& path, const std::string& at) {
        // Made once per component and kept as long as the Builder, since queued fields point at
        // it. For the second component of Door inside Room it starts with the file name and goes
        // on "Room/Door: components[1]" and the type.
        prefixes_.push_back(std::make_unique<std::string>(scope.file + ": " + path + ": " + at +
                                                          " (" + type.name + ")"));
        const std::string& prefix = *prefixes_.back();
        if (!fields.is_object()) {
            errors_.push_back(prefix + ".fields: expected an object");
            return;
        }
        for (const auto& [key, value] : fields.items()) {
            const FieldInfo* field = type.find_field(key);
            if (field == nullptr) {
                errors_.push_back(prefix + "." + key + ": unknown field");
                continue;
            }
            if (field->is_static) {  // run-time state: the loaded scene would reset it anyway
                errors_.push_back(prefix + "." + key +
                                  ": a class-wide field; the game sets it while running, "
                                  "scenes cannot");
                continue;
            }
            // Not written yet, as the value may refer to an id that is recorded later.
            pending_.push_back({&component, field, &value, &scope, &prefix});
        }
    }

    void build_children(const json& node, SceneObject& object, FileScope& scope,
                        const std::string& path) {
        if (!node.contains("children")) {
            return;
        }
        if (!node["children"].is_array()) {
            error(scope.file, path, "children: expected a list");
            return;
        }
        for (const json& child : node["children"]) {
            build(child, &object, scope, path);
        }
    }

    SceneObject* build_instance(const json& node, SceneObject* parent, FileScope& outer,
                                const std::string& parent_path) {
        const std::string shown = parent_path.empty() ? "" : parent_path + "/";
        if (!node["template"].is_string()) {
            error(outer.file, shown + "<instance>", "template: expected a template name");
            return nullptr;
        }
        const std::string template_name = node["template"].get<std::string>();
        for (const auto& [key, value] : node.items()) {
            if (!kInstanceKeys.contains(key)) {
                error(outer.file, shown + template_name, "unknown key '" + key + "'");
            }
        }
        // The template is built in its own scope with its path starting over at its root, so
        // errors inside it name the template's file and not this one.
        SceneObject* root =
            build_template(template_name, parent, outer.file, shown + template_name);
        if (root == nullptr) {
            return nullptr;
        }
        if (node.contains("name")) {
            if (node["name"].is_string()) {
                root->set_name(node["name"].get<std::string>());
            } else {
                error(outer.file, shown + template_name, "name: expected text");
            }
        }
        // Taken after the renaming, so later messages show the instance's own name.
        const std::string path = shown + root->name();
        // Uses the outer scope: the instance's id belongs to the file that places it, apart from
        // whatever id the template gave its root.
        apply_common(node, *root, outer, path);
        if (node.contains("overrides")) {
            // Done before the children, so override paths are searched among the template's
            // objects and not those this instance adds.
            apply_overrides(node["overrides"], *root, outer, path);
        }
        build_children(node, *root, outer, path);
        return root;
    }

    void apply_overrides(const json& overrides, SceneObject& root, FileScope& outer,
                         const std::string& path) {
        if (!overrides.is_object()) {
            error(outer.file, path, "overrides: expected an object keyed by child path");
            return;
        }
        for (const auto& [target_path, patch] : overrides.items()) {
            // An empty path means the template's root. Each path is looked up after the earlier
            // patches have been applied.
            SceneObject* target = target_path.empty() ? &root : root.find_child(target_path);
            const std::string at = path + "/" + target_path;
            if (target == nullptr) {
                error(outer.file, path,
                      "overrides: no object '" + target_path + "' in the template");
                continue;
            }
            if (!patch.is_object()) {
                error(outer.file, at, "override: expected an object");
                continue;
            }
            for (const auto& [key, value] : patch.items()) {
                if (key == "components") {
                    override_components(value, *target, outer, at);
                } else if (key == "active" || key == "position" || key == "rotation" ||
                           key == "scale" || key == "tag" || key == "layer") {
                    // Wrapped as a one-key object, so apply_common can read it, set that one thing
                    // and leave the rest. The temporary may die right after, as apply_common keeps
                    // no pointer to it.
                    apply_common(json{{key, value}}, *target, outer, at);
                } else if (key == "name" && value.is_string()) {
                    target->set_name(value.get<std::string>());
                } else {
                    error(outer.file, at, "override: unknown key '" + key + "'");
                }
            }
        }
    }

    void override_components(const json& components, SceneObject& target, FileScope& outer,
                             const std::string& at) {
        if (!components.is_object()) {
            error(outer.file, at, "override components: expected {\"Type\": {fields}}");
            return;
        }
        for (const auto& [type_name, fields] : components.items()) {
            Component* component = target.get_component_by_type_name(type_name);
            if (component == nullptr) {
                error(outer.file, at, "override: the object has no component '" + type_name + "'");
                continue;
            }
            // Queued with the outer scope, so a reference in an override names ids of the file
            // that holds the instance, not of the template.
            queue_fields(fields, *component, *component->type_info(), outer, at,
                         "override " + type_name);
        }
    }

  public:
    // Builds nested instances and is the starting point of load_template. `used_in` and `used_at`
    // say where the template was asked for; they serve the errors raised before its own file is
    // opened.
    SceneObject* build_template(const std::string& template_name, SceneObject* parent,
                                const std::string& used_in, const std::string& used_at) {
        if (!catalog_.has_template(template_name)) {
            error(used_in, used_at, "no template named '" + template_name + "'");
            return nullptr;
        }
        // stack_ holds the templates being built right now, outermost first. With A holding B and
        // B holding A, the second A is found here; two B side by side are fine, as the first is
        // off the stack by then.
        if (std::find(stack_.begin(), stack_.end(), template_name) != stack_.end()) {
            error(used_in, used_at, "template '" + template_name + "' contains itself");
            return nullptr;
        }
        std::string file;
        const json* document = catalog_.template_json(template_name, file, errors_);
        if (document == nullptr) {
            return nullptr;
        }
        if (!document->is_object() || !document->contains("root")) {
            error(file, "", "a template file holds {\"root\": {...}}");
            return nullptr;
        }
        stack_.push_back(template_name);
        // The scope outlives this call, because the queued fields look their ids up in it later.
        scopes_.push_back(std::make_unique<FileScope>());
        FileScope& scope = *scopes_.back();
        scope.file = file;
        SceneObject* root = build((*document)["root"], parent, scope, "");
        stack_.pop_back();
        return root;
    }

    FileScope& new_scope(const std::string& file) {
        scopes_.push_back(std::make_unique<FileScope>());
        scopes_.back()->file = file;
        return *scopes_.back();
    }

  private:
    const ContentCatalog& catalog_;
    Scene& scene_;
    std::vector<std::string>& errors_;
    std::vector<ObjectRef> created_;
    std::vector<PendingField> pending_;
    std::vector<std::unique_ptr<std::string>> prefixes_;
    std::vector<std::unique_ptr<FileScope>> scopes_;
    std::vector<std::string> stack_;
    int depth_ = 0;  // objects being built above the current one
};

}  // namespace

bool SceneLoader::load_scene(const json& document, const std::string& file,
                             std::vector<std::string>& errors) {
    // Compared at the end: errors already in the list when the load began must not make it fail.
    const std::size_t errors_before = errors.size();
    if (!document.is_object() || !document.contains("objects") || !document["objects"].is_array()) {
        errors.push_back(file + ": a scene file holds {\"objects\": [...]}");
        return false;
    }
    for (const auto& [key, value] : document.items()) {
        // A "comment" is accepted and ignored. Any other key makes the load fail in the end, but
        // building goes on so that further errors show too.
        if (key != "objects" && key != "comment") {
            errors.push_back(file + ": unknown key '" + key + "'");
        }
    }
    std::string too_large;
    // Measured before the Builder exists, so a refused load has created nothing to undo. The memo
    // lives in the catalog and carries over to the next load.
    ExpansionMeter meter(catalog_, catalog_.expansion_cache());
    if (!meter.check_scene(document["objects"], file, too_large)) {
        errors.push_back(too_large);
        return false;
    }
    Builder builder(catalog_, scene_, errors);
    FileScope& scope = builder.new_scope(file);
    for (const json& node : document["objects"]) {
        builder.build(node, nullptr, scope, "");
    }
    builder.resolve_fields(nullptr);
    if (errors.size() != errors_before) {
        builder.discard();
        return false;
    }
    return true;
}

SceneObject* SceneLoader::load_template(std::string_view template_name, SceneObject* parent,
                                        std::vector<std::string>& errors,
                                        std::vector<FieldWrite>* writes) {
    const std::size_t errors_before = errors.size();
    std::string too_large;
    ExpansionMeter meter(catalog_, catalog_.expansion_cache());
    if (!meter.check_template(template_name, too_large)) {
        errors.push_back(too_large);
        return nullptr;
    }
    Builder builder(catalog_, scene_, errors);
    // The word "spawn" stands where a file name would, because no file asked for this template; a
    // bad name reads "spawn: Foo: no template named 'Foo'".
    SceneObject* root = builder.build_template(std::string(template_name), parent, "spawn",
                                               std::string(template_name));
    // Runs even when the build has failed, to report bad field values in the same go.
    builder.resolve_fields(writes);
    if (errors.size() != errors_before) {
        builder.discard();
        if (writes != nullptr) {
            // The entries point at components of the objects just discarded, so none may reach the
            // caller.
            writes->clear();
        }
        return nullptr;
    }
    return root;
}

}  // namespace triform
