#pragma once
// A named, tagged node of the scene graph with a local transform, ordered children and
// components. Objects are owned by their scene; everything else holds an ObjectRef.
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object_ref.h"

namespace triform {

enum class Space { World, Self };

class SceneObject {
  public:
    SceneObject(Scene& scene, std::string name);
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    ObjectId id() const { return id_; }
    ObjectRef ref() const { return ObjectRef(id_); }
    Scene& scene() const { return *scene_; }

    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void set_tag(std::string tag) { tag_ = std::move(tag); }
    bool compare_tag(std::string_view tag) const { return tag_ == tag; }
    // Physics layer (0..31); layer 2 is skipped by ray casts with mask -5.
    int layer() const { return layer_; }
    void set_layer(int layer) { layer_ = layer; }

    // Activation. Deactivating disables every component below and stops their routines.
    bool active_self() const { return active_self_; }
    bool active_in_hierarchy() const { return active_in_hierarchy_; }
    void set_active(bool active);

    // Hierarchy. Children keep their order; set_parent keeps the world pose by default.
    SceneObject* parent() const;
    void set_parent(SceneObject* parent, bool keep_world_pose = true);
    std::size_t child_count() const { return children_.size(); }
    SceneObject* child(std::size_t index) const;
    const std::vector<ObjectId>& child_ids() const { return children_; }
    // The direct child with this exact name, or a path "a/b/c" of direct children.
    SceneObject* find_child(std::string_view path) const;
    int sibling_index() const;
    bool is_descendant_of(const SceneObject& ancestor) const;
    // Names from the root down, joined with '/'.
    std::string path() const;

    // Local transform (relative to the parent).
    const glm::vec3& local_position() const { return local_position_; }
    void set_local_position(const glm::vec3& position) {
        local_position_ = position;
        note_moved();
    }
    const glm::quat& local_rotation() const { return local_rotation_; }
    void set_local_rotation(const glm::quat& rotation);
    const glm::vec3& local_scale() const { return local_scale_; }
    void set_local_scale(const glm::vec3& scale) {
        local_scale_ = scale;
        note_moved();
    }
    glm::vec3 local_euler_angles() const;
    void set_local_euler_angles(const glm::vec3& degrees);

    // World transform.
    glm::vec3 position() const;
    void set_position(const glm::vec3& position);
    glm::quat rotation() const;
    void set_rotation(const glm::quat& rotation);
    glm::vec3 euler_angles() const;
    void set_euler_angles(const glm::vec3& degrees);
    glm::vec3 lossy_scale() const;
    glm::mat4 local_to_world() const;
    glm::mat4 world_to_local() const;

    glm::vec3 forward() const;  // +z of the object in world space
    glm::vec3 up() const;       // +y
    glm::vec3 right() const;    // +x

    void translate(const glm::vec3& offset, Space space = Space::Self);
    // Rotates by Euler angles in degrees (z, then x, then y) about world or own axes.
    void rotate(const glm::vec3& degrees, Space space = Space::Self);
    void rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
    void rotate_around(const glm::vec3& point, const glm::vec3& axis, float degrees);
    void look_at(const glm::vec3& target, const glm::vec3& world_up = {0.0f, 1.0f, 0.0f});

    glm::vec3 transform_point(const glm::vec3& local_point) const;
    glm::vec3 inverse_transform_point(const glm::vec3& world_point) const;
    glm::vec3 transform_direction(const glm::vec3& local_direction) const;
    glm::vec3 inverse_transform_direction(const glm::vec3& world_direction) const;

    // Components.
    template <typename T, typename... Args>
    T& add_component(Args&&... args);
    Component& add_component(std::unique_ptr<Component> component, const TypeInfo* type);
    Component& add_component(std::unique_ptr<Component> component, const TypeInfo* type,
                             unsigned calls);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <typename T>
    T* get_component() const;
    template <typename T>
    void get_components(std::vector<T*>& out) const;
    // Searches this object, then its descendants in pre-order.
    template <typename T>
    T* get_component_in_children(bool include_inactive = false) const;
    template <typename T>
    void get_components_in_children(std::vector<T*>& out, bool include_inactive = false) const;
    // Searches this object, then its ancestors.
    template <typename T>
    T* get_component_in_parent() const;
    Component* get_component_by_type_name(std::string_view type_name) const;

    // Set while the object waits for end-of-frame removal.
    bool pending_destroy() const { return pending_destroy_; }

    // Components that follow this object's moves (the physics' colliders and bodies): a pass
    // over a moved subtree looks into the components of these objects only.
    bool has_move_followers() const { return move_followers_ > 0; }
    void add_move_follower() { ++move_followers_; }
    void remove_move_follower() { --move_followers_; }
    // For one pass over moved subtrees, so that a subtree met twice is walked once: true the
    // first time the object is met in pass `pass`.
    bool first_visit(std::uint32_t pass) {
        if (visit_pass_ == pass) {
            return false;
        }
        visit_pass_ = pass;
        return true;
    }

  private:
    friend class Scene;
    friend class Component;

    void propagate_active(bool parent_active);
    // Going live takes two passes, so that every created call of a loaded scene or spawned
    // copy already sees the whole hierarchy active: first flags, then the calls.
    void mark_live(bool parent_active, std::vector<ObjectRef>& out);
    // Marks this object and its descendants that are on by themselves active in the
    // hierarchy, listing them in hierarchy order.
    void mark_active(std::vector<ObjectRef>& out);
    static void run_created_calls(const std::vector<ObjectRef>& objects);
    void detach_from_parent();
    // Enters the object in the scene's move journal (once until the journal is taken).
    void note_moved() {
        if (!move_noted_) {
            note_moved_slow();
        }
    }
    void note_moved_slow();

    Scene* scene_;
    ObjectId id_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool active_self_ = true;
    bool active_in_hierarchy_ = false;
    bool live_ = false;  // lifecycle calls run (false while a scene or spawn is being built)
    bool pending_destroy_ = false;
    bool move_noted_ = false;  // in the scene's move journal
    std::uint32_t move_followers_ = 0;
    std::uint32_t visit_pass_ = 0;
    ObjectId parent_;
    std::vector<ObjectId> children_;
    glm::vec3 local_position_{0.0f};
    glm::quat local_rotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 local_scale_{1.0f};
    std::vector<std::unique_ptr<Component>> components_;
};

const TypeInfo* type_info_for(std::type_index type);

template <typename T, typename... Args>
T& SceneObject::add_component(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& result = *component;
    add_component(std::move(component), type_info_for(typeid(T)),
                  Component::calls_overridden_by<T>());
    return result;
}

template <typename T>
T* SceneObject::get_component() const {
    for (const auto& c : components_) {
        if (auto* typed = dynamic_cast<T*>(c.get())) {
            return typed;
        }
    }
    return nullptr;
}

template <typename T>
void SceneObject::get_components(std::vector<T*>& out) const {
    for (const auto& c : components_) {
        if (auto* typed = dynamic_cast<T*>(c.get())) {
            out.push_back(typed);
        }
    }
}

template <typename T>
T* SceneObject::get_component_in_children(bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_ && live_) {
        return nullptr;
    }
    if (T* own = get_component<T>()) {
        return own;
    }
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (SceneObject* c = child(i)) {
            if (T* found = c->get_component_in_children<T>(include_inactive)) {
                return found;
            }
        }
    }
    return nullptr;
}

template <typename T>
void SceneObject::get_components_in_children(std::vector<T*>& out, bool include_inactive) const {
    if (!include_inactive && !active_in_hierarchy_ && live_) {
        return;
    }
    get_components<T>(out);
    for (std::size_t i = 0; i < children_.size(); ++i) {
        if (SceneObject* c = child(i)) {
            c->get_components_in_children<T>(out, include_inactive);
        }
    }
}

template <typename T>
T* SceneObject::get_component_in_parent() const {
    for (const SceneObject* o = this; o != nullptr; o = o->parent()) {
        if (T* found = o->get_component<T>()) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace triform
