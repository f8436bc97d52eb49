/*
 * Builds a template once in a private scene, then serves later requests by copying its objects and
 * replaying the recorded field writes. Objects and components are kept in flat lists, and a copy
 * fills its own lists in the same order, so an index names the same item on both sides. That
 * shared order is what parent lookup, field writes and the redirecting of references rest on. A
 * template that can't be copied faithfully is remembered as such and yields null, leaving the
 * caller to build it another way.
 */
#include "platform/core/prototype_store.h"

#include <algorithm>

#include "platform/core/clone_map.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/type_registry.h"

namespace triform {
namespace {

// Lists an object before its children, so a copy made in this order finds each parent already
// created.
void list_subtree(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (std::size_t i = 0; i < object.child_count(); ++i) {
        if (SceneObject* child = object.child(i)) {
            list_subtree(*child, out);
        }
    }
}

// The prototype's objects and components against the copy's, index by index.
class CopyMap : public CloneMap {
  public:
    // Keeps references to the four lists, not copies, so they must outlive the map and stay
    // unchanged while it is in use.
    CopyMap(const std::vector<SceneObject*>& from_objects,
            const std::vector<SceneObject*>& to_objects,
            const std::vector<Component*>& from_components,
            const std::vector<Component*>& to_components)
        : from_objects_(from_objects),
          to_objects_(to_objects),
          from_components_(from_components),
          to_components_(to_components) {}

    ObjectRef object(const ObjectRef& original) const override {
        const SceneObject* target = original.get();
        // A reference to nothing, or to a destroyed object, is passed on unchanged.
        if (target == nullptr) {
            return original;
        }
        auto it = std::find(from_objects_.begin(), from_objects_.end(), target);
        // A target outside the prototype is shared, not copied, so the reference keeps pointing at
        // it. A target at position 2 of the prototype becomes the object at position 2 of the
        // copy.
        return it == from_objects_.end() ? original
                                         : ObjectRef(to_objects_[it - from_objects_.begin()]);
    }

    Component* component(Component* original) const override {
        auto it = std::find(from_components_.begin(), from_components_.end(), original);
        // A component outside the prototype, or null, comes back as it was.
        return it == from_components_.end() ? original
                                            : to_components_[it - from_components_.begin()];
    }

  private:
    const std::vector<SceneObject*>& from_objects_;
    const std::vector<SceneObject*>& to_objects_;
    const std::vector<Component*>& from_components_;
    const std::vector<Component*>& to_components_;
};

}  // namespace

PrototypeStore::PrototypeStore(Engine& engine) : engine_(engine) {}

PrototypeStore::~PrototypeStore() = default;

// Returns the stored prototype or builds and stores it; null means the build failed and nothing
// was stored. The pointer stays good when other templates are added, because a std::map doesn't
// move its elements.
const PrototypeStore::Prototype* PrototypeStore::find_or_build(const ContentSource& content,
                                                               std::string_view name,
                                                               std::vector<std::string>& errors) {
    if (auto it = prototypes_.find(name); it != prototypes_.end()) {
        return &it->second;
    }
    if (!store_) {
        // A bare scene: no systems, never started, so nothing in it ever goes live.
        store_ = std::make_unique<Scene>(engine_, "prototypes");
    }
    std::vector<FieldWrite> writes;
    SceneObject* root = content.build_prototype(*store_, name, errors, writes);
    if (root == nullptr) {
        return nullptr;  // errors are reported by the caller; a fixed file is tried again
    }
    Prototype prototype;
    prototype.root = root->ref();
    list_subtree(*root, prototype.objects);
    prototype.copyable = true;
    for (SceneObject* object : prototype.objects) {
        for (const auto& component : object->components()) {
            const TypeInfo* type = component->type_info();
            // Copying makes components through `create`, so a single one without it rules out the
            // whole template. The loop still goes on, which keeps the component list complete.
            if (type == nullptr || !type->create) {
                prototype.copyable = false;
            }
            prototype.components.push_back(component.get());
        }
    }
    for (const FieldWrite& write : writes) {
        auto it =
            std::find(prototype.components.begin(), prototype.components.end(), write.component);
        // A write can be replayed only on a component of this subtree and through a field that has
        // a `copy` function. One that fails either test makes the template uncopyable, and the
        // remaining writes no longer matter.
        if (it == prototype.components.end() || !write.field->copy) {
            prototype.copyable = false;
            break;
        }
        prototype.writes.push_back(
            {static_cast<std::size_t>(it - prototype.components.begin()), write.field});
    }
    // Uncopyable prototypes are stored too, so later requests get their null without building
    // again.
    return &prototypes_.emplace(std::string(name), std::move(prototype)).first->second;
}

SceneObject* PrototypeStore::instantiate(const ContentSource& content, std::string_view name,
                                         Scene& into, std::vector<std::string>& errors) {
    const Prototype* prototype = find_or_build(content, name, errors);
    // The root is a checked reference, so a prototype whose root has been destroyed also gives
    // null here, before its raw pointers are used.
    if (prototype == nullptr || !prototype->copyable || !prototype->root) {
        return nullptr;
    }
    return copy(*prototype, into);
}

SceneObject* PrototypeStore::copy(const Prototype& prototype, Scene& into) const {
    std::vector<SceneObject*> objects;
    std::vector<Component*> components;
    objects.reserve(prototype.objects.size());
    components.reserve(prototype.components.size());
    for (const SceneObject* from : prototype.objects) {
        SceneObject* parent = nullptr;
        // The prototype's root is the first entry and gets no parent, which makes the copy a root
        // of `into`. For the others, the parent's position in the prototype list gives the new
        // parent: if it is at 1, `objects[1]` already exists.
        if (const SceneObject* from_parent = from->parent(); from != prototype.objects.front()) {
            auto it = std::find(prototype.objects.begin(), prototype.objects.end(), from_parent);
            parent = objects[it - prototype.objects.begin()];
        }
        SceneObject& to = into.create_object(from->name(), parent);
        to.set_tag(from->tag());
        to.set_layer(from->layer());
        to.set_local_position(from->local_position());
        to.set_local_rotation(from->local_rotation());
        to.set_local_scale(from->local_scale());
        to.set_active(from->active_self());
        for (const auto& component : from->components()) {
            const TypeInfo* type = component->type_info();
            // `create` needs no test here because `instantiate` lets only copyable prototypes
            // through.
            Component& added = to.add_component(type->create(), type);
            if (!component->enabled()) {
                added.set_enabled(false);
            }
            // Added in the prototype's order, since the recorded writes address components by
            // position.
            components.push_back(&added);
        }
        objects.push_back(&to);
    }
    // Fields are copied in a second pass, once all objects and components exist, because a
    // reference may point to one that comes later in the list.
    const CopyMap map(prototype.objects, objects, prototype.components, components);
    for (const Prototype::Write& write : prototype.writes) {
        write.field->copy(components[write.component], prototype.components[write.component], map);
    }
    return objects.front();
}

}  // namespace triform
