/*
 * Keeps an object's place in the hierarchy, its active state, its transform and its components.
 * Relatives are linked by ObjectId and looked up at each use, so a link to a freed object reads as
 * null. Only local position, rotation and scale are stored; world values are worked out through
 * the parent chain on each request, and the setters convert back and note the move for the scene's
 * journal. Activation combines an object's own flag with its parent's state, and reaches
 * components through apply_active().
 */
#include "platform/core/scene_object.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/rotation_math.h"
#include "platform/core/scene.h"
#include "platform/core/type_registry.h"

namespace triform {

const TypeInfo* type_info_for(std::type_index type) {
    return TypeRegistry::instance().find(type);
}

SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene), id_(ObjectTable::add(this)), name_(std::move(name)) {}

// Components go first, while the id still resolves, so their destructors can look up this object.
SceneObject::~SceneObject() {
    components_.clear();
    ObjectTable::remove(id_);
}

// ---- activation ---------------------------------------------------------------------------

void SceneObject::set_active(bool active) {
    // active_self_ is the object's own setting, while active_in_hierarchy_ also depends on the
    // parents. Setting the same value again makes no calls.
    if (active_self_ == active) {
        return;
    }
    active_self_ = active;
    if (!live_) {
        return;  // the flag takes effect when the object goes live
    }
    const SceneObject* p = parent();
    propagate_active(p == nullptr || p->active_in_hierarchy_);
}

void SceneObject::propagate_active(bool parent_active) {
    // An object queued for destruction counts as inactive here, so it can't be switched back on
    // while it waits.
    const bool now_active = parent_active && active_self_ && !pending_destroy_;
    if (now_active == active_in_hierarchy_) {
        return;
    }
    if (now_active) {
        // As a loaded scene goes live: the whole subtree that becomes active is marked first,
        // so the created and enabled calls, run after in hierarchy order, find all of it.
        std::vector<ObjectRef> activated;
        mark_active(activated);
        run_created_calls(activated);
        return;
    }
    active_in_hierarchy_ = false;
    // Calls may add components or children; walk by index and re-check.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        components_[i]->apply_active(now_active);
        if (active_in_hierarchy_ != now_active) {
            return;  // a call flipped the state again; that call's propagation has run
        }
    }
    // A copy, because the calls may change children_. The parent_ test skips a child that has been
    // moved elsewhere meanwhile.
    const std::vector<ObjectId> children = children_;
    for (ObjectId child_id : children) {
        if (SceneObject* c = ObjectTable::get(child_id); c != nullptr && c->parent_ == id_) {
            c->propagate_active(active_in_hierarchy_);
        }
    }
}

// Marks only what really becomes active. If A is on and its sibling B is off with a child C that
// is on, A is marked but neither B nor C, since the walk stops at B.
void SceneObject::mark_active(std::vector<ObjectRef>& out) {
    active_in_hierarchy_ = true;
    out.push_back(ref());
    for (ObjectId child_id : children_) {
        SceneObject* c = ObjectTable::get(child_id);
        if (c != nullptr && c->parent_ == id_ && c->active_self_ && !c->pending_destroy_ &&
            !c->active_in_hierarchy_) {
            c->mark_active(out);
        }
    }
}

// Unlike mark_active(), this also enters inactive children, as live_ must be set throughout the
// subtree. They are listed too, but run_created_calls() passes over them.
void SceneObject::mark_live(bool parent_active, std::vector<ObjectRef>& out) {
    live_ = true;
    active_in_hierarchy_ = parent_active && active_self_;
    out.push_back(ref());
    for (ObjectId child_id : children_) {
        if (SceneObject* c = ObjectTable::get(child_id); c != nullptr && !c->live_) {
            c->mark_live(active_in_hierarchy_, out);
        }
    }
}

void SceneObject::run_created_calls(const std::vector<ObjectRef>& objects) {
    for (const ObjectRef& ref : objects) {
        SceneObject* o = ref.get();
        // A call before may have deactivated or destroyed it, or created it already.
        if (o == nullptr || !o->active_in_hierarchy_) {
            continue;
        }
        // The size is read afresh each time, so components added by a call are reached too. The
        // walk ends as soon as a call deactivates the object.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            o->components_[i]->apply_active(true);
            if (!o->active_in_hierarchy_) {
                break;
            }
        }
    }
}

// ---- hierarchy ----------------------------------------------------------------------------

SceneObject* SceneObject::parent() const {
    return ObjectTable::get(parent_);
}

SceneObject* SceneObject::child(std::size_t index) const {
    return index < children_.size() ? ObjectTable::get(children_[index]) : nullptr;
}

// Leaves the object with neither a parent nor a place among the roots, so the caller must attach
// it again, as set_parent() does, or free it, as destroy_now() does.
void SceneObject::detach_from_parent() {
    if (SceneObject* p = parent()) {
        auto& siblings = p->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), id_), siblings.end());
    } else {
        scene_->detach_root(*this);
    }
    parent_ = {};
    note_moved();
}

void SceneObject::note_moved_slow() {
    if (scene_->moves_tracked_) {
        move_noted_ = true;
        scene_->moved_.push_back(id_);
    }
}

void SceneObject::set_parent(SceneObject* new_parent, bool keep_world_pose) {
    if (new_parent == parent()) {
        return;
    }
    if (new_parent != nullptr && (new_parent == this || new_parent->is_descendant_of(*this))) {
        TRIFORM_CHECK(!"set_parent would make a cycle");
        return;
    }
    // Read before detaching, because all three are worked out through the old parent.
    const glm::vec3 world_position = position();
    const glm::quat world_rotation = rotation();
    const glm::vec3 world_scale = lossy_scale();
    detach_from_parent();
    if (new_parent != nullptr) {
        parent_ = new_parent->id_;
        new_parent->children_.push_back(id_);
    } else {
        scene_->attach_root(*this);
    }
    if (keep_world_pose) {
        set_position(world_position);
        set_rotation(world_rotation);
        // A world scale of 2 under a parent scale of 4 gives a local scale of 0.5. The lower bound
        // keeps a parent scale of zero from causing a division by zero.
        const glm::vec3 parent_scale =
            new_parent != nullptr ? new_parent->lossy_scale() : glm::vec3(1);
        local_scale_ = world_scale / glm::max(parent_scale, glm::vec3(1e-6f));
    }
    note_moved();
    if (live_) {
        propagate_active(new_parent == nullptr || new_parent->active_in_hierarchy_);
    }
}

// Takes one name per round: "A/B" finds the child A, leaves "B", then finds B under A. At each
// level the first child with the name is taken, with no return to a later namesake if the rest
// isn't found. An empty path gives null, not this object.
SceneObject* SceneObject::find_child(std::string_view path) const {
    const SceneObject* current = this;
    while (!path.empty() && current != nullptr) {
        const std::size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const SceneObject* next = nullptr;
        for (ObjectId child_id : current->children_) {
            const SceneObject* c = ObjectTable::get(child_id);
            if (c != nullptr && c->name_ == part) {
                next = c;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(current == this ? nullptr : current);
}

int SceneObject::sibling_index() const {
    const auto& siblings = parent() != nullptr ? parent()->children_ : scene_->roots_;
    const auto it = std::find(siblings.begin(), siblings.end(), id_);
    return it == siblings.end() ? -1 : static_cast<int>(it - siblings.begin());
}

// An object isn't its own descendant, which is why set_parent() tests for itself separately.
bool SceneObject::is_descendant_of(const SceneObject& ancestor) const {
    for (const SceneObject* p = parent(); p != nullptr; p = p->parent()) {
        if (p == &ancestor) {
            return true;
        }
    }
    return false;
}

std::string SceneObject::path() const {
    std::string result = name_;
    for (const SceneObject* p = parent(); p != nullptr; p = p->parent()) {
        result = p->name_ + "/" + result;
    }
    return result;
}

// ---- transform ----------------------------------------------------------------------------

void SceneObject::set_local_rotation(const glm::quat& rotation) {
    // Normalised so that rounding errors don't build up over repeated rotate() calls.
    local_rotation_ = glm::normalize(rotation);
    note_moved();
}

glm::vec3 SceneObject::local_euler_angles() const {
    return euler_degrees_from_quat(local_rotation_);
}

void SceneObject::set_local_euler_angles(const glm::vec3& degrees) {
    local_rotation_ = quat_from_euler_degrees(degrees);
    note_moved();
}

// A point is scaled, then rotated, then moved, then taken through the parents. With no rotation or
// parent, scale 2 and position (1,0,0), the point (1,0,0) lands on (3,0,0).
glm::mat4 SceneObject::local_to_world() const {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), local_position_) *
                      glm::mat4_cast(local_rotation_) * glm::scale(glm::mat4(1.0f), local_scale_);
    const SceneObject* p = parent();
    return p != nullptr ? p->local_to_world() * local : local;
}

// Needs non-zero scales along the whole parent chain, as a flattened matrix has no inverse.
glm::mat4 SceneObject::world_to_local() const {
    return glm::inverse(local_to_world());
}

glm::vec3 SceneObject::position() const {
    const SceneObject* p = parent();
    return p != nullptr ? p->transform_point(local_position_) : local_position_;
}

void SceneObject::set_position(const glm::vec3& world_position) {
    const SceneObject* p = parent();
    local_position_ = p != nullptr ? p->inverse_transform_point(world_position) : world_position;
    note_moved();
}

glm::quat SceneObject::rotation() const {
    const SceneObject* p = parent();
    return p != nullptr ? p->rotation() * local_rotation_ : local_rotation_;
}

// Solves parent * local = world for local: under a parent turned 90 degrees about Y, a world turn
// of 120 degrees about Y is stored as 30.
void SceneObject::set_rotation(const glm::quat& world_rotation) {
    const SceneObject* p = parent();
    local_rotation_ = glm::normalize(p != nullptr ? glm::inverse(p->rotation()) * world_rotation
                                                  : world_rotation);
    note_moved();
}

glm::vec3 SceneObject::euler_angles() const {
    return euler_degrees_from_quat(rotation());
}

void SceneObject::set_euler_angles(const glm::vec3& degrees) {
    set_rotation(quat_from_euler_degrees(degrees));
}

// Multiplies axis by axis and ignores rotation. Under a parent scaled (2,1,1), a child turned 90
// degrees about Y reports (2,1,1), although it is stretched along its own Z.
glm::vec3 SceneObject::lossy_scale() const {
    const SceneObject* p = parent();
    return p != nullptr ? p->lossy_scale() * local_scale_ : local_scale_;
}

glm::vec3 SceneObject::forward() const {
    return rotation() * glm::vec3(0, 0, 1);
}
glm::vec3 SceneObject::up() const {
    return rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 SceneObject::right() const {
    return rotation() * glm::vec3(1, 0, 0);
}

// In Self space the offset is rotated but not scaled. For an object turned 90 degrees about Y,
// (0,0,1) moves it one world unit along +X.
void SceneObject::translate(const glm::vec3& offset, Space space) {
    set_position(position() + (space == Space::Self ? rotation() * offset : offset));
}

void SceneObject::rotate(const glm::vec3& degrees, Space space) {
    // The side of the multiplication picks the axes: delta on the right turns about the object's
    // own axes, on the left about the world's.
    const glm::quat delta = quat_from_euler_degrees(degrees);
    if (space == Space::Self) {
        set_local_rotation(local_rotation_ * delta);
    } else {
        set_rotation(delta * rotation());
    }
}

void SceneObject::rotate(const glm::vec3& axis, float degrees, Space space) {
    // An axis of almost no length can't be normalised and would put NaN into the rotation.
    if (glm::length(axis) < 1e-9f) {
        return;
    }
    const glm::quat delta = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    if (space == Space::Self) {
        set_local_rotation(local_rotation_ * delta);
    } else {
        set_rotation(delta * rotation());
    }
}

void SceneObject::rotate_around(const glm::vec3& point, const glm::vec3& axis, float degrees) {
    if (glm::length(axis) < 1e-9f) {
        return;
    }
    const glm::quat delta = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
    // The offset from the point is turned and added back: (1,0,0) turned 90 degrees about Y around
    // the origin becomes (0,0,-1). The object itself then turns by the same amount.
    set_position(point + delta * (position() - point));
    set_rotation(delta * rotation());
}

void SceneObject::look_at(const glm::vec3& target, const glm::vec3& world_up) {
    const glm::vec3 direction = target - position();
    if (glm::length(direction) < 1e-6f) {
        return;
    }
    set_rotation(look_rotation(direction, world_up));
}

glm::vec3 SceneObject::transform_point(const glm::vec3& local_point) const {
    return glm::vec3(local_to_world() * glm::vec4(local_point, 1.0f));
}

glm::vec3 SceneObject::inverse_transform_point(const glm::vec3& world_point) const {
    return glm::vec3(world_to_local() * glm::vec4(world_point, 1.0f));
}

// Applies rotation only, so position and scale have no effect and the length is kept.
glm::vec3 SceneObject::transform_direction(const glm::vec3& local_direction) const {
    return rotation() * local_direction;
}

glm::vec3 SceneObject::inverse_transform_direction(const glm::vec3& world_direction) const {
    return glm::inverse(rotation()) * world_direction;
}

// ---- components ---------------------------------------------------------------------------

Component& SceneObject::add_component(std::unique_ptr<Component> component, const TypeInfo* type) {
    return add_component(std::move(component), type,
                         type != nullptr ? type->calls : Component::kAllCalls);
}

// Attached and stored before apply_active(), so that calls made from there find the component on
// its object. If the object isn't live or active, activation waits for run_created_calls(). The
// type-less overload asks for all calls.
Component& SceneObject::add_component(std::unique_ptr<Component> component, const TypeInfo* type,
                                      unsigned calls) {
    Component& added = *component;
    added.attach(this, type, calls);
    components_.push_back(std::move(component));
    if (live_ && active_in_hierarchy_) {
        added.apply_active(true);
    }
    return added;
}

// Returns the first exact match in the order of adding. Components without type info are skipped,
// and base types aren't considered.
Component* SceneObject::get_component_by_type_name(std::string_view type_name) const {
    for (const auto& c : components_) {
        if (c->type_info() != nullptr && c->type_info()->name == type_name) {
            return c.get();
        }
    }
    return nullptr;
}

}  // namespace triform
