/*
 * Runs the lifecycle and frame passes of one scene. Objects are marked live as whole trees before
 * their created calls run, and enlist() files components into the lists that the run_ passes walk.
 * destroy() only queues or schedules; run_end_of_frame() drains the queue into destroy_now(),
 * which makes the last calls, strikes the list entries and frees the subtree. The lists hold raw
 * pointers, so a removed entry is nulled in place and squeezed out once the walk is over.
 * Lifecycle calls may create or destroy objects, hence the copies, fixed counts and live sizes in
 * the loops.
 */
#include "platform/core/scene.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace triform {

Scene::Scene(Engine& engine, std::string name)
    : engine_(&engine), name_(std::move(name)), prototypes_(engine) {
    frame_list_.reserve(256);
    first_frame_list_.reserve(64);
    destroy_queue_.reserve(64);
}

Scene::~Scene() {
    // Keeps create_object() from taking a new root live, so a root that a destroyed call creates
    // during teardown gets no created calls.
    tearing_down_ = true;
    if (started_) {
        // Every object goes with its disabled and destroyed calls, roots in order.
        for (int pass = 0; pass < 4 && !roots_.empty(); ++pass) {
            // A copy, because destroy_now() takes each root out of roots_. Roots created by
            // destroyed calls are met in the next pass; what is left after four passes is freed
            // below without lifecycle calls.
            const std::vector<ObjectId> roots = roots_;
            for (ObjectId id : roots) {
                if (SceneObject* root = ObjectTable::get(id)) {
                    destroy_now(*root);
                }
            }
        }
    }
    // Systems go before objects so that their teardown still finds the world it drew on.
    frame_list_.clear();
    physics_step_list_.clear();
    late_frame_list_.clear();
    first_frame_list_.clear();
    objects_.clear();
    systems_.clear();
}

const GameTime& Scene::time() const {
    return engine_->time();
}

// A child goes live only under a live parent, and a root only once the scene has started and no
// spawn is being built. A child of a live but inactive parent becomes live with
// active_in_hierarchy_ false.
SceneObject& Scene::create_object(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& object = *objects_.back();
    if (parent != nullptr) {
        object.parent_ = parent->id_;
        parent->children_.push_back(object.id_);
        if (parent->live_) {
            std::vector<ObjectRef> made;
            object.mark_live(parent->active_in_hierarchy_, made);
            SceneObject::run_created_calls(made);
        }
    } else {
        roots_.push_back(object.id_);
        if (started_ && !tearing_down_ && building_spawn_ == 0) {
            std::vector<ObjectRef> made;
            object.mark_live(true, made);
            SceneObject::run_created_calls(made);
        }
    }
    return object;
}

void Scene::begin() {
    if (started_) {
        return;
    }
    started_ = true;
    std::vector<ObjectRef> objects;
    objects.reserve(objects_.size());
    // This loop only sets flags, so roots_ can't change under it. The calls start after every tree
    // is marked and can therefore find objects under later roots.
    for (ObjectId id : roots_) {
        if (SceneObject* root = ObjectTable::get(id)) {
            root->mark_live(true, objects);
        }
    }
    SceneObject::run_created_calls(objects);
    for (const auto& system : systems_) {
        system->on_scene_started();
    }
}

// The swap avoids a copy and turns the cleared buffer of `out` into the next journal. Resetting
// move_noted_ lets an object be noted again. Ids of objects freed since they moved may still be in
// `out`, so a reader must check its lookups.
void Scene::take_moved(std::vector<ObjectId>& out) {
    out.clear();
    out.swap(moved_);
    for (ObjectId id : out) {
        if (SceneObject* object = ObjectTable::get(id)) {
            object->move_noted_ = false;
        }
    }
}

void Scene::make_live(SceneObject& root) {
    if (root.live_) {
        return;
    }
    const SceneObject* parent = root.parent();
    std::vector<ObjectRef> objects;
    root.mark_live(parent == nullptr ? true : parent->active_in_hierarchy_, objects);
    SceneObject::run_created_calls(objects);
}

ObjectRef Scene::spawn(std::string_view template_name, const glm::vec3& position,
                       const glm::quat& rotation, SceneObject* parent) {
    const ContentSource* content = engine_->content();
    if (content == nullptr || !content->has_template(template_name)) {
        log::error("Spawn: no template or resource named '{}'", template_name);
        return {};
    }
    std::vector<std::string> errors;
    // Built as a root that is not live yet, so no lifecycle call runs half-way or before the
    // object is in place.
    ++building_spawn_;
    // A null root without errors falls back to building straight from the content source. A null
    // root with errors skips the fallback, and the messages are logged below.
    SceneObject* root = prototypes_.instantiate(*content, template_name, *this, errors);
    if (root == nullptr && errors.empty()) {
        root = content->build_template(*this, template_name, nullptr, errors);
    }
    --building_spawn_;
    if (root == nullptr) {
        for (const std::string& e : errors) {
            log::error("{}", e);
        }
        return {};
    }
    root->set_name(std::string(template_name) + "(Clone)");
    // Parented before it is placed, since set_position() and set_rotation() convert world values
    // to local ones through the current parent. The local scale stays as built.
    if (parent != nullptr) {
        root->set_parent(parent, false);
    }
    root->set_position(position);
    root->set_rotation(rotation);
    // Taken before make_live(), because the created calls may destroy the object. In a scene that
    // has not started, the object stays not live until begin() reaches it.
    ObjectRef ref = root->ref();
    if (started_) {
        make_live(*root);
    }
    return ref;
}

ObjectRef Scene::spawn(std::string_view template_name, SceneObject* parent) {
    return spawn(template_name, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), parent);
}

// Ignores objects of other scenes. A delay of zero or less queues the object for the end of the
// frame; a positive one becomes a due time, so 2.0 at time 10.0 gives 12.0. Until then the object
// isn't marked pending.
void Scene::destroy(SceneObject& object, double delay) {
    if (&object.scene() != this) {
        return;
    }
    if (delay > 0.0) {
        delayed_destroys_.push_back({object.ref(), time().time + delay});
        return;
    }
    // The flag keeps an object from being queued twice, and also stops propagate_active() and
    // mark_active() from switching it on again.
    if (!object.pending_destroy_) {
        object.pending_destroy_ = true;
        destroy_queue_.push_back(object.ref());
    }
}

void Scene::destroy(const ObjectRef& object, double delay) {
    if (SceneObject* o = object.get()) {
        destroy(*o, delay);
    }
}

void Scene::destroy_immediate(SceneObject& object) {
    destroy_now(object);
}

// Pre-order, parents before children. destroy_now() relies on it: it makes its calls from the
// front and frees from the back.
void Scene::collect_subtree(SceneObject& object, std::vector<SceneObject*>& out) {
    out.push_back(&object);
    for (ObjectId child_id : object.children_) {
        if (SceneObject* c = ObjectTable::get(child_id)) {
            collect_subtree(*c, out);
        }
    }
}

namespace {

// Empties the entry of `c` in a frame list; `slot` is where the list put it.
void strike(std::vector<Component*>& list, std::uint32_t slot, const Component& c) {
    // The pointer must match as well as the slot, so an index that now belongs to another
    // component changes nothing.
    if (slot < list.size() && list[slot] == &c) {
        list[slot] = nullptr;
    }
}

std::uint32_t next_slot(const std::vector<Component*>& list) {
    return static_cast<std::uint32_t>(list.size());
}

}  // namespace

// The order matters: disabled calls, destroyed calls, cleanup of timers and lists, detaching, then
// freeing. A component freed before its entries are struck would leave dangling pointers in the
// pass lists.
void Scene::destroy_now(SceneObject& object) {
    std::vector<SceneObject*> subtree;
    collect_subtree(object, subtree);
    // Disabled calls first (while the whole subtree still exists), then destroyed calls.
    for (SceneObject* o : subtree) {
        // Walked by index because a call may add components and reallocate the vector. The
        // reference `c` survives that, as the component sits behind a unique_ptr.
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.runnable_) {
                c.runnable_ = false;
                c.on_disabled();
            }
        }
    }
    for (SceneObject* o : subtree) {
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            c.destroying_ = true;
            if (c.created_) {
                c.on_destroyed();
            }
            // Routine entries keep a raw pointer to their owner, so they must end before the
            // behaviour is freed.
            if (auto* behaviour = dynamic_cast<Behaviour*>(&c)) {
                routines_.stop_all(*behaviour);
                invokes_.cancel_all(*behaviour);
            }
            if (c.in_frame_list_) {
                strike(frame_list_, c.frame_slot_, c);
                if ((c.calls_ & Component::kPhysicsStepCall) != 0) {
                    strike(physics_step_list_, c.physics_step_slot_, c);
                }
                if ((c.calls_ & Component::kLateFrameCall) != 0) {
                    strike(late_frame_list_, c.late_frame_slot_, c);
                }
                frame_list_dirty_ = true;
                c.in_frame_list_ = false;
            }
            if (c.awaiting_first_frame_) {
                strike(first_frame_list_, c.first_frame_slot_, c);
                c.awaiting_first_frame_ = false;
            }
        }
    }
    // Comes after the calls, so they could still reach the parent. Links inside the subtree need
    // no such step, as both ends are freed.
    object.detach_from_parent();
    // Free children before parents; the owner vector is searched from the back, where new
    // objects (bullets) live.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        SceneObject* doomed = *it;
        auto owner = std::find_if(objects_.rbegin(), objects_.rend(),
                                  [doomed](const auto& p) { return p.get() == doomed; });
        if (owner != objects_.rend()) {
            std::swap(*owner, objects_.back());
            objects_.pop_back();
        }
    }
}

void Scene::attach_root(SceneObject& object) {
    roots_.push_back(object.id_);
}

void Scene::detach_root(SceneObject& object) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), object.id_), roots_.end());
}

// Can be called again for the same component: in_frame_list_ and awaiting_first_frame_ prevent
// duplicate entries, and a started component isn't queued for a second first frame. A component
// with only a late call sits in frame_list_ and late_frame_list_.
void Scene::enlist(Component& component) {
    if (!component.receives_frames_) {
        return;
    }
    if (!component.in_frame_list_) {
        component.in_frame_list_ = true;
        component.frame_slot_ = next_slot(frame_list_);
        frame_list_.push_back(&component);
        if ((component.calls_ & Component::kPhysicsStepCall) != 0) {
            component.physics_step_slot_ = next_slot(physics_step_list_);
            physics_step_list_.push_back(&component);
        }
        if ((component.calls_ & Component::kLateFrameCall) != 0) {
            component.late_frame_slot_ = next_slot(late_frame_list_);
            late_frame_list_.push_back(&component);
        }
    }
    if (!component.started_ && !component.awaiting_first_frame_) {
        component.awaiting_first_frame_ = true;
        component.first_frame_slot_ = next_slot(first_frame_list_);
        first_frame_list_.push_back(&component);
    }
}

// ---- lookups ------------------------------------------------------------------------------

namespace {

// Stops at the first visit that returns true and passes that result up to end the search. An
// inactive object hides its whole subtree, even children whose own flag is on.
template <typename Visit>
bool visit_active(const SceneObject& object, Visit& visit) {
    if (!object.active_in_hierarchy()) {
        return false;
    }
    if (visit(object)) {
        return true;
    }
    for (std::size_t i = 0; i < object.child_count(); ++i) {
        if (const SceneObject* c = object.child(i); c != nullptr && visit_active(*c, visit)) {
            return true;
        }
    }
    return false;
}

}  // namespace

namespace {

// The first active object, in hierarchy pre-order over the roots, that `matches`.
template <typename Match>
SceneObject* first_active(const std::vector<ObjectId>& roots, const Match& matches) {
    const SceneObject* found = nullptr;
    auto visit = [&](const SceneObject& o) {
        if (matches(o)) {
            found = &o;
            return true;
        }
        return false;
    };
    for (ObjectId id : roots) {
        if (const SceneObject* root = ObjectTable::get(id);
            root != nullptr && visit_active(*root, visit)) {
            break;
        }
    }
    return const_cast<SceneObject*>(found);
}

}  // namespace

SceneObject* Scene::find(std::string_view name) const {
    return first_active(roots_, [&](const SceneObject& o) { return o.name() == name; });
}

SceneObject* Scene::find_with_tag(std::string_view tag) const {
    return first_active(roots_, [&](const SceneObject& o) { return o.tag() == tag; });
}

// Appends to `out` without clearing it, unlike roots(). The visitor returns false so that the walk
// goes on.
void Scene::find_all_with_tag(std::string_view tag, std::vector<SceneObject*>& out) const {
    auto visit = [&](const SceneObject& o) {
        if (o.tag() == tag) {
            out.push_back(const_cast<SceneObject*>(&o));
        }
        return false;
    };
    for (ObjectId id : roots_) {
        if (const SceneObject* root = ObjectTable::get(id)) {
            visit_active(*root, visit);
        }
    }
}

std::vector<SceneObject*> Scene::find_all_with_tag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    find_all_with_tag(tag, out);
    return out;
}

// For "level/General" the root name is "level" and find_child() gets "General". If that root lacks
// the rest of the path, the next root of the same name is tried. Without a slash the root itself
// is the result; "level/" finds nothing, as find_child() returns null for an empty path.
SceneObject* Scene::find_path(std::string_view path) const {
    const std::size_t slash = path.find('/');
    const std::string_view root_name = path.substr(0, slash);
    for (ObjectId id : roots_) {
        SceneObject* root = ObjectTable::get(id);
        if (root == nullptr || root->name() != root_name) {
            continue;
        }
        if (slash == std::string_view::npos) {
            return root;
        }
        if (SceneObject* found = root->find_child(path.substr(slash + 1))) {
            return found;
        }
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::roots() const {
    std::vector<SceneObject*> out;
    roots(out);
    return out;
}

void Scene::roots(std::vector<SceneObject*>& out) const {
    out.clear();
    for (ObjectId id : roots_) {
        if (SceneObject* root = ObjectTable::get(id)) {
            out.push_back(root);
        }
    }
}

// Makes no on_scene_started() call; begin() does that for the systems present when it runs. The
// system must not be null.
SceneSystem& Scene::add_system(std::unique_ptr<SceneSystem> system) {
    systems_.push_back(std::move(system));
    return *systems_.back();
}

// ---- frame loop ---------------------------------------------------------------------------

void Scene::run_first_frames() {
    if (first_frame_list_.empty()) {
        return;
    }
    // Live size: behaviours enabled by a first-frame call start in the same pass.
    for (std::size_t i = 0; i < first_frame_list_.size(); ++i) {
        Component* c = first_frame_list_[i];
        if (c != nullptr && c->runnable_ && !c->started_) {
            c->started_ = true;
            c->on_first_frame();
        }
    }
    // Keep only those still waiting (disabled before their first frame).
    std::size_t kept = 0;
    // Compacts in place: [A started, null, B disabled] becomes [B] with slot 0. B keeps
    // awaiting_first_frame_, so enlist() adds no second entry when it is enabled.
    for (Component* c : first_frame_list_) {
        if (c == nullptr) {
            continue;
        }
        if (c->started_) {
            c->awaiting_first_frame_ = false;
        } else {
            c->first_frame_slot_ = static_cast<std::uint32_t>(kept);
            first_frame_list_[kept++] = c;
        }
    }
    first_frame_list_.resize(kept);
}

void Scene::run_physics_step(float step_seconds) {
    // With the count fixed, components added by a step call wait for the next step. Systems step
    // after the components and so see what those calls changed.
    const std::size_t count = physics_step_list_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = physics_step_list_[i];
        if (c != nullptr && c->runnable_ && c->started_) {
            c->on_physics_step();
        }
    }
    for (const auto& system : systems_) {
        system->physics_step(step_seconds);
    }
}

void Scene::run_before_frame(float delta_seconds) {
    for (const auto& system : systems_) {
        system->before_frame(delta_seconds);
    }
}

void Scene::run_invokes() {
    invokes_.run_due(time());
}

void Scene::run_frames() {
    const std::size_t count = frame_list_.size();  // spawned this frame: next frame
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = frame_list_[i];
        if (c == nullptr || !c->runnable_) {
            continue;
        }
        // Reached by a component that went live after run_first_frames(). Its entry in
        // first_frame_list_ stays until the next such pass drops it as started.
        if (!c->started_) {
            c->started_ = true;
            c->on_first_frame();
            if (!c->runnable_) {
                continue;
            }
        }
        if ((c->calls_ & Component::kFrameCall) != 0) {
            c->on_frame();
        }
    }
}

void Scene::run_routines() {
    routines_.resume_due(time());
}

void Scene::run_after_frame(float delta_seconds) {
    for (const auto& system : systems_) {
        system->after_frame(delta_seconds);
    }
}

void Scene::run_late_frames() {
    // A component spawned during run_frames() can be listed here before it has started; the
    // started_ test holds its late call back until its first frame has run.
    const std::size_t count = late_frame_list_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = late_frame_list_[i];
        if (c != nullptr && c->runnable_ && c->started_) {
            c->on_late_frame();
        }
    }
}

void Scene::run_end_of_frame() {
    if (!delayed_destroys_.empty()) {
        const double now = time().time;
        for (std::size_t i = 0; i < delayed_destroys_.size();) {
            // The tolerance accepts a due time that rounding puts just above `now`. The last entry
            // fills the gap and `i` stays put, so the moved entry is tested too. Objects queued
            // here are destroyed below in the same call.
            if (delayed_destroys_[i].due <= now + 1e-9) {
                destroy(delayed_destroys_[i].object);
                delayed_destroys_[i] = delayed_destroys_.back();
                delayed_destroys_.pop_back();
            } else {
                ++i;
            }
        }
    }
    // Destroyed calls may destroy more; bounded so a faulty chain can't hang the frame.
    for (int round = 0; round < 16 && !destroy_queue_.empty(); ++round) {
        std::vector<ObjectRef> queue;
        // Swapped out so that destroyed calls can queue more while this batch is walked. What
        // remains after 16 rounds waits for the next frame.
        queue.swap(destroy_queue_);
        for (const ObjectRef& ref : queue) {
            if (SceneObject* o = ref.get()) {
                destroy_now(*o);
            }
        }
        queue.clear();
        if (destroy_queue_.empty()) {
            destroy_queue_.swap(queue);  // keep the capacity
        }
    }
    compact_frame_list();
    for (const auto& system : systems_) {
        system->end_of_frame();
    }
}

void Scene::compact_frame_list() {
    if (!frame_list_dirty_) {
        return;
    }
    // A component has its own index in each list, so the slot member is a parameter. In [A, null,
    // B], B goes from slot 2 to 1; with the old slot, strike() would miss it later.
    auto compact = [](std::vector<Component*>& list, std::uint32_t Component::*slot) {
        std::size_t kept = 0;
        for (Component* c : list) {
            if (c != nullptr) {
                c->*slot = static_cast<std::uint32_t>(kept);
                list[kept++] = c;
            }
        }
        list.resize(kept);
    };
    compact(frame_list_, &Component::frame_slot_);
    compact(physics_step_list_, &Component::physics_step_slot_);
    compact(late_frame_list_, &Component::late_frame_slot_);
    frame_list_dirty_ = false;
}

}  // namespace triform
