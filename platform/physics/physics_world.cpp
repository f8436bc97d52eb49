/*
 * Mirrors the scene's colliders and rigid bodies into a Bullet world, steps it and reports
 * touching pairs. Registration and field changes merely queue the object; the queue is worked off
 * before a step or query, when the Bullet objects are built from the object's current state. A
 * step rebuilds, copies moved objects in, simulates, writes poses back and then notifies. Ray,
 * sphere and debug-line queries do the first two, so they see what game code has just moved.
 * Bullet's user pointers lead back to the colliders, so a collider must leave the world before it
 * dies.
 */
#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world_internals.h"
#include "platform/physics/rigid_body.h"

namespace triform {
namespace {

using physics_detail::to_bt;
using physics_detail::to_glm;

constexpr float kGravity = -9.81f;

// Bit n of the mask stands for layer n, so mask 5 lets layers 0 and 2 through. A layer outside 0
// to 31 has no bit and is found with the all-layers mask alone. The shift is unsigned so that bit
// 31 of a negative mask reads like any other bit.
bool layer_selected(int mask, int layer) {
    if (layer < 0 || layer > 31) {
        return mask == kAllLayers;
    }
    return ((static_cast<unsigned>(mask) >> static_cast<unsigned>(layer)) & 1u) != 0;
}

// Seen by queries: in the world and not waiting for removal at the end of the frame.
bool queryable(const Collider* collider) {
    return collider != nullptr && collider->in_world() && !collider->object().pending_destroy();
}

// A static collider pairs with everything but other static colliders.
void add_standalone(btCollisionWorld& world, btCollisionObject& object, bool kinematic) {
    // Bullet takes the filter groups when an object is added. A collider that turns kinematic must
    // therefore be removed and added again before it can pair with static ones.
    if (kinematic) {
        world.addCollisionObject(&object, btBroadphaseProxy::DefaultFilter,
                                 btBroadphaseProxy::AllFilter);
    } else {
        world.addCollisionObject(&object, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    }
}

// An object without contact response still goes through the narrow phase and gets manifolds, which
// is how triggers are noticed; the solver just does not push it. The other flag bits are kept.
void apply_trigger_flag(btCollisionObject& object, bool trigger) {
    int flags = object.getCollisionFlags();
    flags = trigger ? (flags | btCollisionObject::CF_NO_CONTACT_RESPONSE)
                    : (flags & ~btCollisionObject::CF_NO_CONTACT_RESPONSE);
    object.setCollisionFlags(flags);
}

// The collider must be registered, since its body is read unchecked. One that shapes a rigid body
// counts as moving even while that body rests.
bool moves_in_world(const Collider& collider) {
    const ColliderBody& body = *collider.body();
    return body.attached != nullptr || body.kinematic;
}

// The velocity a contact was made with: bodies before the solver stopped them.
glm::vec3 velocity_of(const Collider& collider) {
    const ColliderBody& body = *collider.body();
    // sync_body stores this velocity before the solver runs, so a body that a wall brought to rest
    // in this step still reports the speed it arrived with.
    if (body.attached != nullptr && body.attached->state() != nullptr) {
        return body.attached->state()->step_velocity;
    }
    return body.velocity;
}

// Finds the closest hit among the colliders the caller wants. Filtering before the exact test
// matters: a collider turned down here never becomes the closest hit, so the ray goes on to what
// lies behind it.
struct RayFilter : btCollisionWorld::ClosestRayResultCallback {
    RayFilter(const btVector3& from, const btVector3& to, int mask, bool skip_triggers)
        : ClosestRayResultCallback(from, to), layer_mask(mask), ignore_triggers(skip_triggers) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ClosestRayResultCallback::needsCollision(proxy)) {
            return false;
        }
        const Collider* c = collider_of(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (!queryable(c) || (ignore_triggers && c->is_trigger)) {
            return false;
        }
        return layer_selected(layer_mask, c->object().layer());
    }

    int layer_mask;
    bool ignore_triggers;
};

// Collects the colliders that a probe object touches. Bullet reports contact points, not objects,
// so the results are reduced to one entry per collider.
struct SphereOverlap : btCollisionWorld::ContactResultCallback {
    SphereOverlap(const btCollisionObject* query, int mask) : probe(query), layer_mask(mask) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        if (!ContactResultCallback::needsCollision(proxy)) {
            return false;
        }
        const Collider* c = collider_of(static_cast<btCollisionObject*>(proxy->m_clientObject));
        return queryable(c) && layer_selected(layer_mask, c->object().layer());
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        if (point.getDistance() > 0) {
            return 0;  // near, not touching
        }
        // Bullet may hand over the two objects in either order; the one that is not the probe is
        // the one found.
        const btCollisionObject* other =
            a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
        Collider* c = collider_of(other);
        if (c != nullptr && std::find(found.begin(), found.end(), c) == found.end()) {
            found.push_back(c);
        }
        return 0;
    }

    const btCollisionObject* probe;
    int layer_mask;
    std::vector<Collider*> found;
};

// The deepest touching point of two shapes from a fresh narrow-phase test. Contact
// manifolds keep points from earlier steps, which is fine where the solver keeps shapes
// apart but wrong for anything passing through another (triggers, kinematic colliders).
struct PairProbe : btCollisionWorld::ContactResultCallback {
    explicit PairProbe(const btCollisionObject* first) : a(first) {}

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        const btScalar distance = point.getDistance();
        // A distance of zero touches and a negative one is penetration. After a point at -0.02,
        // one at -0.05 takes its place, while a point of equal depth does not.
        if (distance > 0 || (touching && distance >= deepest)) {
            return 0;
        }
        touching = true;
        deepest = distance;
        // Bullet's normal points from its second object to its first, and its order may differ
        // from the caller's. Turning it when `a` comes second makes it point towards `a` in both
        // cases, and the contact point is taken from the other shape's surface.
        const bool a_first = w0->getCollisionObject() == a;
        normal_towards_a = a_first ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        point_on_other = a_first ? point.getPositionWorldOnB() : point.getPositionWorldOnA();
        return 0;
    }

    const btCollisionObject* a;
    bool touching = false;
    btScalar deepest = 0;
    btVector3 normal_towards_a{0, 0, 0};
    btVector3 point_on_other{0, 0, 0};
};

// Whether the solver pushes these two apart (then its contact manifold is up to date).
bool solver_separates(const Collider& a, const Collider& b) {
    // One simulated side is enough for the solver to push the pair apart, while a trigger on
    // either side rules that out.
    auto dynamic = [](const Collider& c) {
        const ColliderBody& body = *c.body();
        return body.attached != nullptr && body.attached->simulated();
    };
    return !a.is_trigger && !b.is_trigger && (dynamic(a) || dynamic(b));
}

// Depth is a negative distance, so the smallest value is the deepest. The manifold must hold at
// least one point: with none, the index 0 returned here would lead nowhere, which is why
// find_pairs_and_notify skips empty manifolds first.
int deepest_point(const btPersistentManifold& m) {
    int deepest = 0;
    for (int p = 1; p < m.getNumContacts(); ++p) {
        if (m.getContactPoint(p).getDistance() < m.getContactPoint(deepest).getDistance()) {
            deepest = p;
        }
    }
    return deepest;
}

// A point left over from an earlier step only reads wrong after the shapes have moved
// deeper along its normal, so shallow manifold points are trusted and deep ones are checked
// with a fresh narrow-phase test.
constexpr btScalar kTrustedDepth = 0.05f;

bool shallow_and_touching(const btPersistentManifold& m) {
    const btScalar d = m.getContactPoint(deepest_point(m)).getDistance();
    return d <= 0 && d > -kTrustedDepth;
}

// Turns Bullet's wireframe drawing into entries appended to the caller's list. It keeps a
// reference to that list, so the list must outlive it.
class LineCollector : public btIDebugDraw {
  public:
    explicit LineCollector(std::vector<DebugLine>& out) : out_(out) {}

    void drawLine(const btVector3& from, const btVector3& to, const btVector3& colour) override {
        out_.push_back({to_glm(from), to_glm(to),
                        Color{static_cast<float>(colour.x()), static_cast<float>(colour.y()),
                              static_cast<float>(colour.z()), 1.0f}});
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int,
                          const btVector3&) override {}
    void reportErrorWarning(const char* warning) override {
        log::error("Physics debug draw: {}", warning);
    }
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int) override {}
    int getDebugMode() const override { return DBG_DrawWireframe; }

  private:
    std::vector<DebugLine>& out_;
};

}  // namespace

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<PhysicsWorldImpl>()) {
    impl_->world.setGravity(btVector3(0, kGravity, 0));
}

PhysicsWorld::~PhysicsWorld() {
    // Components normally leave first; anything still here is taken out before Bullet goes.
    for (Collider* c : impl_->colliders) {
        ColliderBody& body = *c->body_;
        if (body.object_in_world) {
            impl_->world.removeCollisionObject(body.object.get());
            body.object_in_world = false;
        }
    }
    // A collider that shapes a rigid body has no object of its own in the world, so the loop above
    // does not cover the bodies.
    for (RigidBody* rb : impl_->bodies) {
        RigidBodyState& state = *rb->state_;
        if (state.in_world) {
            impl_->world.removeRigidBody(state.body.get());
            state.in_world = false;
        }
    }
}

glm::vec3 PhysicsWorld::gravity() const {
    return to_glm(impl_->world.getGravity());
}

std::size_t PhysicsWorld::collider_count() const {
    return impl_->colliders.size();
}

// --- registration ----------------------------------------------------------------------

void PhysicsWorld::add_collider(Collider& collider) {
    // Having a body is also the mark of being registered, so a second call changes nothing.
    if (collider.body_) {
        return;
    }
    track_moves_of(collider.object().scene());
    collider.body_ = std::make_unique<ColliderBody>();
    collider.body_->owner = &collider;
    // The collider remembers its slot in the list, which lets remove_collider take it out without
    // a search.
    collider.body_->list_index = impl_->colliders.size();
    impl_->colliders.push_back(&collider);
    // sync_moved looks only at objects with move followers. Each add here is matched by one remove
    // in remove_collider.
    collider.object().add_move_follower();
    // No shape is built yet. Queuing the object lets components added together be built together,
    // from the pose and fields they have at the next step or query.
    mark_dirty(collider.object());
}

void PhysicsWorld::remove_collider(Collider& collider) {
    if (!collider.body_) {
        return;
    }
    ColliderBody& body = *collider.body_;
    // The pair list and both movement lists hold plain pointers to the collider. They are cleared
    // while its body still exists, because the body's flags tell which movement lists it is in.
    remove_pairs_of(collider);  // silently: disabled and destroyed colliders report nothing
    if (body.moved_since_step) {
        std::erase(impl_->moved_since_step, &collider);
    }
    if (body.has_velocity) {
        std::erase(impl_->with_velocity, &collider);
    }
    if (body.object_in_world) {
        impl_->world.removeCollisionObject(body.object.get());
        body.object_in_world = false;
    }
    if (body.attached != nullptr) {
        // The body loses its shape now; the object is rebuilt before Bullet runs again.
        RigidBodyState& state = *body.attached->state_;
        // The reset of `body_` below frees the shape this rigid body uses. The body leaves the
        // world and gets the empty shape first, so that it does not point to freed memory until
        // rebuild_object picks a shape again.
        if (state.in_world) {
            impl_->world.removeRigidBody(state.body.get());
            state.in_world = false;
        }
        state.primary = nullptr;
        if (state.body) {
            state.body->setCollisionShape(&state.empty_shape);
        }
    }
    auto& list = impl_->colliders;
    const std::size_t index = body.list_index;
    // The last entry fills the gap: removing slot 1 of four moves slot 3 there and corrects its
    // index. A collider that is itself the last is written onto itself and then popped. The order
    // of the list is not kept.
    list[index] = list.back();
    list[index]->body_->list_index = index;
    list.pop_back();
    collider.body_.reset();
    collider.object().remove_move_follower();
    // What remains of the object may change its role: another collider can now become the rigid
    // body's shape.
    mark_dirty(collider.object());
}

void PhysicsWorld::add_body(RigidBody& rb) {
    if (rb.state_) {
        return;
    }
    track_moves_of(rb.object().scene());
    rb.state_ = std::make_unique<RigidBodyState>();
    impl_->bodies.push_back(&rb);
    rb.object().add_move_follower();
    mark_dirty(rb.object());
}

void PhysicsWorld::remove_body(RigidBody& rb) {
    if (!rb.state_) {
        return;
    }
    RigidBodyState& state = *rb.state_;
    if (state.body) {
        // The velocities are kept on the component, so a body that is registered again goes on
        // with them when rebuild_object makes its new Bullet body.
        rb.pending_velocity_ = to_glm(state.body->getLinearVelocity());
        rb.pending_angular_velocity_ = to_glm(state.body->getAngularVelocity());
    }
    if (state.in_world) {
        impl_->world.removeRigidBody(state.body.get());
    }
    // The collider that gave the body its shape is released, and the rebuild queued below gives it
    // a Bullet object of its own.
    if (state.primary != nullptr && state.primary->body_) {
        state.primary->body_->attached = nullptr;
    }
    auto& list = impl_->bodies;
    list.erase(std::remove(list.begin(), list.end(), &rb), list.end());
    if (state.moved) {
        std::erase(impl_->moved_bodies, &rb);
    }
    rb.state_.reset();
    rb.object().remove_move_follower();
    mark_dirty(rb.object());
}

void PhysicsWorld::track_moves_of(Scene& scene) {
    // The first scene seen is the one whose moves are tracked, so a world must not be shared
    // between scenes.
    if (impl_->scene == nullptr) {
        impl_->scene = &scene;
        scene.track_moves();
    }
}

void PhysicsWorld::mark_dirty(SceneObject& object) {
    // An object may be queued several times, since a repeated rebuild keeps what is already built.
    // The queue holds a reference instead of a pointer, so an object destroyed in the meantime is
    // skipped.
    impl_->dirty.push_back(object.ref());
}

void PhysicsWorld::refresh_collider(Collider& collider) {
    if (!collider.body_) {
        return;
    }
    ColliderBody& body = *collider.body_;
    // A shape that could not be built gets another try, since its fields may have changed.
    body.shape_failed = false;
    if (body.object_in_world) {
        impl_->world.removeCollisionObject(body.object.get());
        body.object_in_world = false;
    }
    // The rigid body points to the shape freed below, so it has to leave the world first. Being
    // out of the world also takes rebuild_object past its early return, so that it makes a new
    // Bullet body around the new shape.
    if (body.attached != nullptr && body.attached->state_->in_world) {
        impl_->world.removeRigidBody(body.attached->state_->body.get());
        body.attached->state_->in_world = false;
        body.attached->state_->primary = nullptr;
    }
    body.object.reset();
    body.shape.reset();
    mark_dirty(collider.object());
}

// --- building Bullet objects -----------------------------------------------------------

void PhysicsWorld::rebuild_dirty() {
    if (impl_->dirty.empty()) {
        return;
    }
    std::vector<ObjectRef> dirty;
    // The queue is emptied by the swap before any rebuild, so an object queued meanwhile goes into
    // a fresh list and does not change the one being walked.
    dirty.swap(impl_->dirty);
    for (const ObjectRef& ref : dirty) {
        if (SceneObject* object = ref.get()) {
            rebuild_object(*object);
        }
    }
}

// Brings one object's Bullet state in line with its components. The first usable collider that is
// neither a mesh nor a character capsule becomes the rigid body's shape; the others, or all of
// them when there is no rigid body, get collision objects of their own. Parts that are already
// built and still fit are kept.
void PhysicsWorld::rebuild_object(SceneObject& object) {
    btDiscreteDynamicsWorld& world = impl_->world;
    RigidBody* rb = object.get_component<RigidBody>();
    // A rigid body that is not registered counts as absent, so its colliders stand alone.
    if (rb != nullptr && !rb->state_) {
        rb = nullptr;
    }
    const glm::vec3 position = object.position();
    const glm::quat rotation = object.rotation();
    const glm::vec3 scale = object.lossy_scale();

    Collider* primary = nullptr;
    for (std::size_t i = 0; i < object.components().size(); ++i) {
        auto* c = dynamic_cast<Collider*>(object.components()[i].get());
        if (c == nullptr || !c->body_) {
            continue;
        }
        ColliderBody& body = *c->body_;
        // The failed flag keeps a collider with bad fields from being tried, and logged, at each
        // rebuild. refresh_collider clears it.
        if (!body.shape && !body.shape_failed) {
            body.shape_failed = !c->build_shape(body, scale);
            body.shape_scale = scale;
        }
        if (body.shape_failed) {
            continue;
        }
        const bool gives_body_shape = rb != nullptr && primary == nullptr &&
                                      dynamic_cast<MeshCollider*>(c) == nullptr &&
                                      dynamic_cast<CharacterController*>(c) == nullptr;
        if (gives_body_shape) {
            primary = c;
            // The collider may have stood alone until now. Left in the world, its old object would
            // collide alongside the rigid body that uses the same shape.
            if (body.object_in_world) {
                world.removeCollisionObject(body.object.get());
                body.object_in_world = false;
            }
            body.attached = rb;
            continue;
        }
        body.attached = nullptr;
        if (!body.object) {
            body.object = std::make_unique<btCollisionObject>();
            body.object->setUserPointer(c);
            // The kinematic mark lives in the collider's body and not in the Bullet object, so a
            // collider that game code has moved stays kinematic when refresh_collider drops that
            // object.
            body.object->setCollisionFlags(body.kinematic ? btCollisionObject::CF_KINEMATIC_OBJECT
                                                          : btCollisionObject::CF_STATIC_OBJECT);
            if (body.kinematic) {
                body.object->setActivationState(DISABLE_DEACTIVATION);
            }
        }
        body.object->setCollisionShape(body.shape.get());
        apply_trigger_flag(*body.object, c->is_trigger);
        body.object->setWorldTransform(collider_transform(*c, position, rotation, scale));
        // sync_collider compares against this pose, so the object does not count as moved
        // afterwards. Setting the step position as well keeps a change of place picked up here
        // from being read as velocity.
        body.synced_position = position;
        body.synced_rotation = rotation;
        body.synced_scale = scale;
        body.step_position = position;
        if (!body.object_in_world) {
            add_standalone(world, *body.object, body.kinematic);
            body.object_in_world = true;
        } else {
            // A query may follow before the next step, so the bounding box of an object that stays
            // in the world is brought up to date at once.
            world.updateSingleAabb(body.object.get());
        }
    }
    if (rb == nullptr) {
        return;
    }

    RigidBodyState& state = *rb->state_;
    // A rigid body without a usable collider still takes part with the empty shape, so it can fall
    // and keep its velocity.
    btCollisionShape* shape = primary != nullptr ? primary->body_->shape.get() : &state.empty_shape;
    if (state.in_world) {
        // A new Bullet body is needed only when the shape, the collider behind it or the kinematic
        // switch has changed. Otherwise the running body stays, with its velocity, and just the
        // trigger flag is refreshed.
        if (state.primary == primary && state.body->getCollisionShape() == shape &&
            state.kinematic == rb->is_kinematic) {
            apply_trigger_flag(*state.body, primary != nullptr && primary->is_trigger);
            return;
        }
        world.removeRigidBody(state.body.get());
        state.in_world = false;
    }
    glm::vec3 velocity = rb->pending_velocity_;
    glm::vec3 angular_velocity = rb->pending_angular_velocity_;
    // An earlier Bullet body holds the current velocities, so they win over the pending ones,
    // which serve for the first build.
    if (state.body) {
        velocity = to_glm(state.body->getLinearVelocity());
        angular_velocity = to_glm(state.body->getAngularVelocity());
    }
    float mass = rb->mass;
    // The negated comparison also catches a mass that is not a number. A mass of 0 must not get
    // through, because Bullet treats such a body as static.
    if (!(mass > 0.0f)) {
        log::error("RigidBody on '{}': field 'mass' must be above 0 (is {}); using 1",
                   object.path(), mass);
        rb->mass = mass = 1.0f;
    }
    const bool kinematic = rb->is_kinematic;
    btVector3 inertia(0, 0, 0);
    // Bullet does not turn a body about an axis with zero inertia. Leaving it at zero therefore
    // suits kinematic bodies, bodies with frozen rotation and bodies without a collider.
    if (!kinematic && !rb->freeze_rotation && primary != nullptr) {
        shape->calculateLocalInertia(mass, inertia);
    }
    btRigidBody::btRigidBodyConstructionInfo info(kinematic ? 0.0f : mass, nullptr, shape, inertia);
    info.m_friction = 0.6f;
    state.body = std::make_unique<btRigidBody>(info);
    btRigidBody& bt_body = *state.body;
    bt_body.setUserPointer(primary);
    // Bullet's body sits at the collider's centre and not at the object's origin.
    // write_back_bodies takes the same offset off again.
    const btTransform pose = primary != nullptr
                                 ? collider_transform(*primary, position, rotation, scale)
                                 : to_bt(position, rotation);
    bt_body.setWorldTransform(pose);
    bt_body.setInterpolationWorldTransform(pose);
    if (kinematic) {
        bt_body.setCollisionFlags(bt_body.getCollisionFlags() |
                                  btCollisionObject::CF_KINEMATIC_OBJECT);
        bt_body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        bt_body.setLinearVelocity(to_bt(velocity));
        bt_body.setAngularVelocity(to_bt(angular_velocity));
    }
    if (rb->freeze_rotation) {
        bt_body.setAngularFactor(0.0f);
    }
    apply_trigger_flag(bt_body, primary != nullptr && primary->is_trigger);
    // The flag must be set before the body is added, because addRigidBody would otherwise give it
    // the world's gravity. sync_body then applies or withholds gravity by `use_gravity`.
    bt_body.setFlags(bt_body.getFlags() | BT_DISABLE_WORLD_GRAVITY);  // set per step
    world.addRigidBody(&bt_body, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    state.in_world = true;
    state.primary = primary;
    state.kinematic = kinematic;
    state.synced_position = position;
    state.synced_rotation = rotation;
}

// --- stepping --------------------------------------------------------------------------

void PhysicsWorld::sync_for_query() {
    // Rebuilding comes first so that new colliders exist when moves are copied in. The step length
    // of 0 says that no time passes, which leaves the velocities to the next real step.
    rebuild_dirty();
    sync_moved(0.0f, true);
}

void PhysicsWorld::sync_moved(float step_seconds, bool for_query) {
    PhysicsWorldImpl& impl = *impl_;
    // Velocities are worked out only when time passes, which also keeps the divisions by the step
    // length away from zero.
    const bool stepping = !for_query && step_seconds > 0.0f;
    if (impl.scene != nullptr) {
        impl.scene->take_moved(impl.moved_objects);
        // A moved object moves everything below it; a subtree met twice (a bone moved below
        // a moved root) is walked once.
        const std::uint32_t pass = ++impl.sync_pass;
        std::vector<SceneObject*>& stack = impl.moved_subtree;
        for (ObjectId id : impl.moved_objects) {
            SceneObject* top = ObjectTable::get(id);
            // Ids are looked up again because a moved object may be gone by now. Children are
            // marked as visited when they are pushed, not when they are popped, so none can be on
            // the stack twice.
            if (top == nullptr || !top->first_visit(pass)) {
                continue;
            }
            stack.clear();
            stack.push_back(top);
            while (!stack.empty()) {
                SceneObject* object = stack.back();
                stack.pop_back();
                if (object->has_move_followers()) {
                    note_followers_moved(*object, for_query);
                }
                for (ObjectId child : object->child_ids()) {
                    SceneObject* c = ObjectTable::get(child);
                    if (c != nullptr && c->first_visit(pass)) {
                        stack.push_back(c);
                    }
                }
            }
        }
    }
    if (stepping) {
        // What kinematic colliders moved by over this step; the rest stand still.
        for (Collider* c : impl.with_velocity) {
            c->body_->velocity = glm::vec3(0.0f);
            c->body_->has_velocity = false;
        }
        impl.with_velocity.clear();
        for (Collider* c : impl.moved_since_step) {
            ColliderBody& body = *c->body_;
            body.moved_since_step = false;
            // Queries between steps leave the step position alone, so several moves add up: from x
            // 1 to 1.5 and on to 2 within a step of 0.02 s gives a velocity of 50.
            body.velocity = (body.synced_position - body.step_position) / step_seconds;
            body.step_position = body.synced_position;
            if (body.velocity != glm::vec3(0.0f)) {
                body.has_velocity = true;
                impl.with_velocity.push_back(c);
            }
        }
        impl.moved_since_step.clear();
    }
    if (for_query) {
        // Between steps only the moved bodies can differ from Bullet.
        for (RigidBody* rb : impl.moved_bodies) {
            sync_body(*rb, false, 0.0f, true);
        }
    } else {
        // A step goes through the bodies that did not move as well, since gravity, drag and the
        // stored step velocity concern them too.
        for (RigidBody* rb : impl.bodies) {
            sync_body(*rb, stepping, step_seconds, false);
        }
    }
    impl.moved_bodies.clear();
    if (!impl.dirty.empty()) {
        rebuild_dirty();  // bodies that switched between kinematic and dynamic
    }
}

void PhysicsWorld::note_followers_moved(SceneObject& object, bool for_query) {
    for (const auto& component : object.components()) {
        if (auto* c = dynamic_cast<Collider*>(component.get())) {
            // A collider that shapes a rigid body has no object in the world and is passed over;
            // the body's own sync places it.
            if (c->body_ && c->body_->object_in_world) {
                sync_collider(*c, for_query);
            }
        } else if (auto* rb = dynamic_cast<RigidBody*>(component.get())) {
            // The flag keeps a body from being listed twice when its object moves again before the
            // next sync.
            if (rb->state_ && !rb->state_->moved) {
                rb->state_->moved = true;
                impl_->moved_bodies.push_back(rb);
            }
        }
    }
}

void PhysicsWorld::sync_collider(Collider& collider, bool for_query) {
    btDiscreteDynamicsWorld& world = impl_->world;
    ColliderBody& body = *collider.body_;
    const SceneObject& object = collider.object();
    const glm::vec3 position = object.position();
    const glm::quat rotation = object.rotation();
    const glm::vec3 scale = object.lossy_scale();
    // An object that was moved and put back ends here, so a static collider does not turn
    // kinematic for it.
    if (position == body.synced_position && rotation == body.synced_rotation &&
        scale == body.synced_scale) {
        return;
    }
    if (scale != body.shape_scale) {
        // The Bullet object still points to the old shape while the new one is built, and also
        // while it is taken out of the world after a failure. Holding the shape in `old` until
        // this block ends keeps that pointer valid.
        std::unique_ptr<btCollisionShape> old = std::move(body.shape);
        body.mesh_interface.reset();
        if (!collider.build_shape(body, scale)) {
            // The collider is out of the world until refresh_collider clears this flag and has it
            // rebuilt.
            body.shape_failed = true;
            world.removeCollisionObject(body.object.get());
            body.object_in_world = false;
            return;
        }
        body.shape_scale = scale;
        body.object->setCollisionShape(body.shape.get());
    }
    if (!body.kinematic) {
        // First move by game code: from now on a kinematic collider that pairs with
        // static ones too.
        body.kinematic = true;
        world.removeCollisionObject(body.object.get());
        body.object->setCollisionFlags(
            (body.object->getCollisionFlags() & ~btCollisionObject::CF_STATIC_OBJECT) |
            btCollisionObject::CF_KINEMATIC_OBJECT);
        body.object->setActivationState(DISABLE_DEACTIVATION);
        add_standalone(world, *body.object, true);
    }
    const btTransform pose = collider_transform(collider, position, rotation, scale);
    body.object->setWorldTransform(pose);
    body.object->setInterpolationWorldTransform(pose);
    body.synced_position = position;
    body.synced_rotation = rotation;
    body.synced_scale = scale;
    // Several queries can bring the same collider here between two steps, and it must enter the
    // list once.
    if (!body.moved_since_step) {
        body.moved_since_step = true;
        impl_->moved_since_step.push_back(&collider);
    }
    // In a step Bullet updates the bounding boxes itself. A query runs without one, and would
    // otherwise look for the collider at its old place.
    if (for_query) {
        world.updateSingleAabb(body.object.get());
    }
}

void PhysicsWorld::sync_body(RigidBody& rb, bool stepping, float step_seconds, bool for_query) {
    btDiscreteDynamicsWorld& world = impl_->world;
    RigidBodyState& state = *rb.state_;
    // Taken first: a body out of the world, or rebuilt below, reads its pose when it is built.
    const bool moved = std::exchange(state.moved, false);
    if (!state.in_world) {
        return;
    }
    // Bullet needs a new body for this switch. The object is only queued here, and sync_moved
    // works the queue off once its loop over the bodies has ended.
    if (state.kinematic != rb.is_kinematic) {
        mark_dirty(rb.object());
        return;
    }
    btRigidBody& bt_body = *state.body;
    if (stepping) {
        state.step_velocity = to_glm(bt_body.getLinearVelocity());
    }
    if (stepping && !state.kinematic) {
        // Setting gravity anew each step lets a change of `use_gravity` take effect without a
        // rebuild.
        bt_body.setGravity(rb.use_gravity ? world.getGravity() : btVector3(0, 0, 0));
        if (rb.drag > 0.0f) {
            // Drag takes off a share of the velocity per step: drag 5 over 0.02 s keeps 0.9 of it.
            // Drag 100 would give -1 and turn the body round, so the factor stops at zero.
            const float keep = std::max(0.0f, 1.0f - rb.drag * step_seconds);
            bt_body.setLinearVelocity(bt_body.getLinearVelocity() * keep);
        }
        if (rb.angular_drag > 0.0f) {
            const float keep = std::max(0.0f, 1.0f - rb.angular_drag * step_seconds);
            bt_body.setAngularVelocity(bt_body.getAngularVelocity() * keep);
        }
    }
    const SceneObject& object = rb.object();
    glm::vec3 position = state.synced_position;
    glm::quat rotation = state.synced_rotation;
    // An object that has not moved need not have its world pose worked out; the stored pose is
    // used and the comparison below ends the call.
    if (moved) {
        position = object.position();
        rotation = object.rotation();
    }
    // The comparison is with the pose last exchanged between object and body. write_back_bodies
    // stores that pose after moving the object, so the simulation's own movement does not come
    // back as a teleport.
    if (position == state.synced_position && rotation == state.synced_rotation) {
        if (stepping && state.kinematic) {
            bt_body.setLinearVelocity(btVector3(0, 0, 0));
        }
        return;
    }
    // Moved by game code: kinematic bodies follow, dynamic ones are teleported.
    const btTransform pose =
        state.primary != nullptr
            ? collider_transform(*state.primary, position, rotation, object.lossy_scale())
            : to_bt(position, rotation);
    if (stepping && state.kinematic) {
        bt_body.setLinearVelocity(to_bt((position - state.synced_position) / step_seconds));
    }
    bt_body.setWorldTransform(pose);
    bt_body.setInterpolationWorldTransform(pose);
    // A sleeping body would hang at its new place, so it is woken. A dynamic body keeps its
    // velocity through the teleport.
    bt_body.activate(true);
    state.synced_position = position;
    state.synced_rotation = rotation;
    if (for_query) {
        world.updateSingleAabb(&bt_body);
    }
}

void PhysicsWorld::physics_step(float step_seconds) {
    rebuild_dirty();
    sync_moved(step_seconds, false);
    // One internal step of exactly the engine's fixed step: no sub-steps, no interpolation.
    impl_->world.stepSimulation(step_seconds, 0);
    // Poses are written back before any notification, so callbacks find the objects where this
    // step left them.
    write_back_bodies();
    find_pairs_and_notify();
}

void PhysicsWorld::write_back_bodies() {
    for (RigidBody* rb : impl_->bodies) {
        RigidBodyState& state = *rb->state_;
        // A kinematic body takes its pose from the object and not the other way round, and a
        // sleeping body has not moved.
        if (!state.in_world || state.kinematic || !state.body->isActive()) {
            continue;
        }
        SceneObject& object = rb->object();
        const btTransform& pose = state.body->getWorldTransform();
        const glm::quat rotation = to_glm(pose.getRotation());
        glm::vec3 position = to_glm(pose.getOrigin());
        if (state.primary != nullptr) {
            // Takes off the offset between the collider's centre and the object's origin. With
            // center (0, 1, 0), scale 2 and no rotation, a Bullet body at y 5 puts the object at y
            // 3.
            position -= rotation * (state.primary->center * object.lossy_scale());
        }
        object.set_position(position);
        if (!rb->freeze_rotation) {
            object.set_rotation(rotation);
        }
        // What the object now reads, so that rounding is not taken for a teleport.
        state.synced_position = object.position();
        state.synced_rotation = object.rotation();
    }
}

// --- notifications ---------------------------------------------------------------------

void PhysicsWorld::remove_pairs_of(const Collider& collider) {
    // Both lists hold the same pairs, the keys in sorted order and the contacts in any order. A
    // key is erased in place because later binary searches need the order, and it must exist, as
    // the search result is not checked. A contact is overwritten with the last one, so the index
    // stays put to look at that one next.
    auto& touching = impl_->touching;
    auto& keys = impl_->touching_keys;
    for (std::size_t i = 0; i < touching.size();) {
        if (touching[i].first == &collider || touching[i].second == &collider) {
            const PairKey key{touching[i].first, touching[i].second};
            keys.erase(std::lower_bound(keys.begin(), keys.end(), key));
            touching[i] = touching.back();
            touching.pop_back();
        } else {
            ++i;
        }
    }
}

namespace {

using Phase = ContactPhase;

bool contains(const std::vector<PairKey>& sorted, const PairKey& key) {
    return std::binary_search(sorted.begin(), sorted.end(), key);
}

bool colliders_in_world(const ColliderContact& t) {
    // Colliders live as long as their objects; in_world turns false once disabled.
    return t.first_object && t.second_object && t.first->in_world() && t.second->in_world();
}

// Tells one side of a contact. `standing`: both colliders were in the world when the contact's
// notices began. What one side's callbacks do to the colliders (a missile that switches its
// body off on impact) does not take the notice back from the other side or from the rest of
// its own components; only a destroyed object hears nothing more.
// `first_velocity`: the first side's velocity relative to the second, taken before any callback.
void deliver(const ContactNotice& notice, bool to_first, bool standing, glm::vec3 first_velocity) {
    const ColliderContact& t = notice.touch;
    const ObjectRef& self_ref = to_first ? t.first_object : t.second_object;
    const ObjectRef& other_ref = to_first ? t.second_object : t.first_object;
    Collider* other_collider = to_first ? t.second : t.first;

    // Any callback may destroy either object, so this is asked before the first call and again
    // after each one.
    auto still_valid = [&] {
        const SceneObject* self = self_ref.get();
        const SceneObject* other = other_ref.get();
        return self != nullptr && other != nullptr && !self->pending_destroy() &&
               !other->pending_destroy();
    };
    if (!standing || !still_valid()) {
        return;
    }
    CollisionInfo info;
    info.other = other_ref;
    info.other_collider = other_collider;
    info.point = t.point;
    // The stored normal points towards the first collider. Turning it for the second means each
    // side receives a normal that points towards itself, and the relative velocity is likewise its
    // own minus the other's.
    info.normal = to_first ? t.normal : -t.normal;
    info.relative_velocity = to_first ? first_velocity : -first_velocity;

    SceneObject& self = *self_ref.get();
    // The loop goes by index and reads the size anew each time, because a callback may add or
    // remove components and so invalidate an iterator.
    for (std::size_t i = 0; i < self.components().size(); ++i) {
        Component& c = *self.components()[i];
        if (t.trigger) {
            switch (notice.phase) {
                case Phase::Begin:
                    c.on_trigger_begin(info);
                    break;
                case Phase::Stay:
                    c.on_trigger_stay(info);
                    break;
                case Phase::End:
                    c.on_trigger_end(info);
                    break;
            }
        } else {
            switch (notice.phase) {
                case Phase::Begin:
                    c.on_collision_begin(info);
                    break;
                case Phase::Stay:
                    c.on_collision_stay(info);
                    break;
                case Phase::End:
                    c.on_collision_end(info);
                    break;
            }
        }
        if (!still_valid()) {
            return;
        }
    }
}

}  // namespace

void PhysicsWorld::find_pairs_and_notify() {
    // Finds the pairs that touch after this step and compares them with the stored ones: a pair in
    // the new set alone begins, one in both stays and one in the old set alone ends. The scratch
    // lists are reused from step to step to save allocations.
    auto& next = impl_->scratch_touches;
    auto& next_keys = impl_->scratch_keys;
    next.clear();
    next_keys.clear();

    btCollisionDispatcher& dispatcher = impl_->dispatcher;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) {
            continue;  // bounding boxes overlap, shapes are apart
        }
        Collider* a = collider_of(m->getBody0());
        Collider* b = collider_of(m->getBody1());
        // A rigid body without a collider has no user pointer, so its side of the manifold can
        // come back as null.
        if (a == nullptr || b == nullptr || a == b || !a->in_world() || !b->in_world()) {
            continue;
        }
        const bool trigger = a->is_trigger || b->is_trigger;
        // A solid contact needs at least one side that moves, while a trigger reports even when
        // both sides stand still.
        if (!trigger && !moves_in_world(*a) && !moves_in_world(*b)) {
            continue;
        }
        ColliderContact touch;
        touch.trigger = trigger;
        glm::vec3 normal;  // towards a
        if (solver_separates(*a, *b)) {
            // Resting contacts hover around zero distance: every manifold point counts.
            const btManifoldPoint& point = m->getContactPoint(deepest_point(*m));
            touch.point = to_glm(point.getPositionWorldOnB());
            normal = to_glm(point.m_normalWorldOnB);
        } else if (shallow_and_touching(*m)) {
            // Points this shallow cannot be left over from a pass: the manifold is current.
            const btManifoldPoint& point = m->getContactPoint(deepest_point(*m));
            touch.point = to_glm(point.getPositionWorldOnB());
            normal = to_glm(point.m_normalWorldOnB);
        } else {
            // What gets here is either apart or at least 0.05 deep. A deepest distance of 0.01 is
            // dropped, while one of -0.2 may be a leftover and is tested afresh.
            if (m->getContactPoint(deepest_point(*m)).getDistance() > 0) {
                continue;
            }
            PairProbe probe(m->getBody0());
            impl_->world.contactPairTest(const_cast<btCollisionObject*>(m->getBody0()),
                                         const_cast<btCollisionObject*>(m->getBody1()), probe);
            if (!probe.touching) {
                continue;
            }
            touch.point = to_glm(probe.point_on_other);
            normal = to_glm(probe.normal_towards_a);
        }
        // Ordering the two by address gives a pair the same key whichever way round Bullet lists
        // it. Without this, a change of order between steps would read as an end and a new
        // beginning. The normal turns with the swap, so it still points towards the first.
        if (b < a) {
            std::swap(a, b);
            normal = -normal;
        }
        touch.first = a;
        touch.second = b;
        touch.first_object = a->object().ref();
        touch.second_object = b->object().ref();
        touch.normal = normal;
        next.push_back(touch);
    }
    // One entry per pair, the first the narrow phase found (two manifolds can share a pair).
    for (const ColliderContact& t : next) {
        next_keys.push_back({t.first, t.second});
    }
    std::sort(next_keys.begin(), next_keys.end());
    // The quadratic pass runs only when the sorted keys show a duplicate. It compacts the list in
    // place: the pairs P, Q, P become P, Q with `kept` at 2, and P keeps its earlier contact.
    if (std::adjacent_find(next_keys.begin(), next_keys.end()) != next_keys.end()) {
        next_keys.erase(std::unique(next_keys.begin(), next_keys.end()), next_keys.end());
        std::size_t kept = 0;
        for (std::size_t i = 0; i < next.size(); ++i) {
            const PairKey key{next[i].first, next[i].second};
            bool first = true;
            for (std::size_t j = 0; j < kept && first; ++j) {
                first = !(next[j].first == key.first && next[j].second == key.second);
            }
            if (first) {
                next[kept++] = next[i];
            }
        }
        next.resize(kept);
    }

    auto& notices = impl_->notices;
    notices.clear();
    for (const ColliderContact& t : next) {
        // The stored keys are still those of the previous step here, which is what tells a new
        // contact from a lasting one.
        const bool was_touching = contains(impl_->touching_keys, {t.first, t.second});
        notices.push_back({was_touching ? Phase::Stay : Phase::Begin, t});
    }
    for (const ColliderContact& t : impl_->touching) {
        if (!contains(next_keys, {t.first, t.second})) {
            // The shapes no longer touch, so an end notice carries the point and normal stored
            // while they last did.
            notices.push_back({Phase::End, t});
        }
    }
    // The new state is in place before the first callback, so one that removes a collider or asks
    // for contacts works on current pairs. The old lists become the scratch space of the next
    // step.
    impl_->touching.swap(next);
    impl_->touching_keys.swap(next_keys);

    // Each notice is copied out before its calls, which may spawn, destroy and query.
    for (std::size_t i = 0; i < notices.size(); ++i) {
        const ContactNotice notice = notices[i];
        const ColliderContact& t = notice.touch;
        // An earlier callback may have disabled one of the colliders. This notice is then dropped
        // for both sides, and the velocities are not read because that collider's body is gone.
        const bool standing = colliders_in_world(t);
        const glm::vec3 first_velocity =
            standing ? velocity_of(*t.first) - velocity_of(*t.second) : glm::vec3(0.0f);
        deliver(notice, true, standing, first_velocity);
        deliver(notice, false, standing, first_velocity);
    }
}

// --- queries ---------------------------------------------------------------------------

std::optional<RaycastHit> PhysicsWorld::raycast(const glm::vec3& origin, const glm::vec3& direction,
                                                float max_distance, int layer_mask,
                                                bool ignore_triggers) {
    const float length = glm::length(direction);
    // The negated comparisons also turn down values that are not numbers. A direction of almost no
    // length could not be scaled to a unit vector.
    if (!(length > 1e-8f) || !(max_distance > 0.0f)) {
        return std::nullopt;
    }
    sync_for_query();
    const glm::vec3 unit = direction / length;
    // An endless ray ends just past the far corner of everything in the world, which keeps
    // the hit fraction precise.
    btVector3 world_min, world_max;
    impl_->broadphase.getBroadphaseAabb(world_min, world_max);
    const glm::vec3 lo = to_glm(world_min), hi = to_glm(world_max);
    // Each axis takes the farther side of the box, so nothing in the box lies beyond this corner.
    // From the origin, in a box from -10 to 10 on each axis, the corner is about 17.3 away and the
    // reach 18.3.
    const glm::vec3 far_corner = glm::max(glm::abs(lo - origin), glm::abs(hi - origin));
    const float reach = glm::length(far_corner) + 1.0f;
    const float distance = std::min(max_distance, reach);

    const btVector3 from = to_bt(origin);
    const btVector3 to = to_bt(origin + unit * distance);
    RayFilter callback(from, to, layer_mask, ignore_triggers);
    impl_->world.rayTest(from, to, callback);

    // The last rays are kept in a ring for debug_lines, with misses included; once it is full, the
    // oldest entry is overwritten.
    auto& ray = impl_->rays[impl_->ray_count % impl_->rays.size()];
    ++impl_->ray_count;
    ray.from = origin;
    ray.to = callback.hasHit() ? to_glm(callback.m_hitPointWorld) : origin + unit * distance;
    if (!callback.hasHit()) {
        return std::nullopt;
    }
    Collider* collider = collider_of(callback.m_collisionObject);
    if (collider == nullptr) {
        return std::nullopt;
    }
    RaycastHit hit;
    hit.point = to_glm(callback.m_hitPointWorld);
    hit.normal = glm::normalize(to_glm(callback.m_hitNormalWorld));
    // Bullet's convex ray test loses precision with the ray's length: a short second ray
    // against the same collider pins the hit down.
    const float rough = glm::length(hit.point - origin);
    // A rough hit at 50 is tested again with a ray from 49 to 51. Below 2 the first result is kept
    // as it is, and so it is when the short ray misses.
    if (rough > 2.0f) {
        const glm::vec3 near_from = origin + unit * (rough - 1.0f);
        const btTransform from_pose(btQuaternion::getIdentity(), to_bt(near_from));
        const btTransform to_pose(btQuaternion::getIdentity(),
                                  to_bt(origin + unit * (rough + 1.0f)));
        btCollisionWorld::ClosestRayResultCallback refine(from_pose.getOrigin(),
                                                          to_pose.getOrigin());
        const btCollisionObject* object = callback.m_collisionObject;
        btCollisionWorld::rayTestSingle(from_pose, to_pose, const_cast<btCollisionObject*>(object),
                                        object->getCollisionShape(), object->getWorldTransform(),
                                        refine);
        if (refine.hasHit()) {
            hit.point = to_glm(refine.m_hitPointWorld);
            hit.normal = glm::normalize(to_glm(refine.m_hitNormalWorld));
        }
    }
    hit.distance = glm::length(hit.point - origin);
    hit.object = collider->object().ref();
    hit.collider = collider;
    return hit;
}

std::vector<Collider*> PhysicsWorld::overlap_sphere(const glm::vec3& centre, float radius,
                                                    int layer_mask) {
    // A negative radius, or one that is not a number, finds nothing. A radius of 0 is allowed and
    // tests a tiny sphere of 0.0001, much like a point.
    if (!(radius >= 0.0f)) {
        return {};
    }
    sync_for_query();
    btSphereShape sphere(std::max(radius, 1e-4f));
    // The probe is not added to the world, so it leaves no pairs or contacts behind for the next
    // step.
    btCollisionObject probe;
    probe.setCollisionShape(&sphere);
    probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(centre)));
    SphereOverlap callback(&probe, layer_mask);
    impl_->world.contactTest(&probe, callback);
    return std::move(callback.found);
}

void PhysicsWorld::debug_lines(std::vector<DebugLine>& out) {
    sync_for_query();
    LineCollector collector(out);
    impl_->world.setDebugDrawer(&collector);
    const btVector3 green(0.2f, 0.9f, 0.2f), yellow(1.0f, 0.9f, 0.1f);
    for (const Collider* c : impl_->colliders) {
        const ColliderBody& body = *c->body_;
        const btCollisionObject* object = nullptr;
        // A collider that shapes a rigid body is drawn through that body's pose. One without a
        // Bullet object in the world, for example after its shape failed, is left out.
        if (body.object_in_world) {
            object = body.object.get();
        } else if (body.attached != nullptr && body.attached->state_->in_world) {
            object = body.attached->state_->body.get();
        }
        if (object != nullptr) {
            impl_->world.debugDrawObject(object->getWorldTransform(), object->getCollisionShape(),
                                         c->is_trigger ? yellow : green);
        }
    }
    // The collector lives on this function's stack, so Bullet must not keep its address after the
    // return.
    impl_->world.setDebugDrawer(nullptr);
    // The ray count goes on growing past the ring's size, while before the ring is full only the
    // slots already used may be drawn.
    const std::size_t rays = std::min(impl_->ray_count, impl_->rays.size());
    for (std::size_t i = 0; i < rays; ++i) {
        out.push_back({impl_->rays[i].from, impl_->rays[i].to, Color{1.0f, 0.1f, 0.1f, 1.0f}});
    }
}

std::vector<ObjectRef> PhysicsWorld::contacts_of(const SceneObject& object) const {
    std::vector<ObjectRef> out;
    const ObjectRef self = object.ref();
    // These are the pairs of the last step, with no sync first, so later moves do not show yet.
    // Two objects that touch with several colliders have several pairs, and the search below lists
    // the other object once.
    for (const ColliderContact& t : impl_->touching) {
        ObjectRef other;
        if (t.first_object == self) {
            other = t.second_object;
        } else if (t.second_object == self) {
            other = t.first_object;
        } else {
            continue;
        }
        if (other.alive() && std::find(out.begin(), out.end(), other) == out.end()) {
            out.push_back(other);
        }
    }
    return out;
}

}  // namespace triform
