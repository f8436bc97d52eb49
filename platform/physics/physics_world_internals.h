#pragma once
// Bullet state behind the physics components (internal to the physics module).
#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <memory>
#include <vector>

#include "platform/core/object_ref.h"
#include "platform/physics/bullet_convert.h"
#include "platform/physics/collider.h"

namespace triform {

class RigidBody;
class Scene;
class SceneObject;

// A collider's shape and, unless it is the shape of a rigid body, its own collision object.
struct ColliderBody {
    Collider* owner = nullptr;
    std::size_t list_index = 0;  // position in PhysicsWorldImpl::colliders
    std::unique_ptr<btCollisionShape> shape;
    // Triangle storage a mesh shape reads from.
    std::vector<btScalar> mesh_vertices;
    std::vector<int> mesh_indices;
    std::unique_ptr<btTriangleIndexVertexArray> mesh_interface;
    bool shape_failed = false;
    glm::vec3 shape_scale{1.0f};

    std::unique_ptr<btCollisionObject> object;  // standalone collision object
    bool object_in_world = false;
    RigidBody* attached = nullptr;  // the rigid body this collider gives its shape to
    bool kinematic = false;         // moved by game code at least once
    glm::vec3 synced_position{0.0f};
    glm::quat synced_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 synced_scale{1.0f};
    glm::vec3 step_position{0.0f};  // where the last physics step saw it
    glm::vec3 velocity{0.0f};
    bool moved_since_step = false;  // in PhysicsWorldImpl::moved_since_step
    bool has_velocity = false;      // in PhysicsWorldImpl::with_velocity
};

struct RigidBodyState {
    std::unique_ptr<btRigidBody> body;
    btEmptyShape empty_shape;  // for a body without collider
    Collider* primary = nullptr;
    bool in_world = false;
    bool kinematic = false;
    glm::vec3 synced_position{0.0f};
    glm::quat synced_rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 step_velocity{0.0f};  // before the last step's solver: what an impact carried
    bool moved = false;             // its object moved since the body was last synced
};

struct PairKey {
    const Collider* first;
    const Collider* second;
    friend bool operator==(const PairKey&, const PairKey&) = default;
};

inline bool operator<(const PairKey& a, const PairKey& b) {
    return std::less<const Collider*>()(a.first, b.first) ||
           (a.first == b.first && std::less<const Collider*>()(a.second, b.second));
}

// Two colliders touching after a step.
struct ColliderContact {
    Collider* first = nullptr;
    Collider* second = nullptr;
    ObjectRef first_object;
    ObjectRef second_object;
    bool trigger = false;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};  // points towards `first`
};

enum class ContactPhase { Begin, Stay, End };

struct ContactNotice {
    ContactPhase phase;
    ColliderContact touch;
};

struct PhysicsWorldImpl {
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &configuration};

    std::vector<Collider*> colliders;  // every collider in the world
    std::vector<RigidBody*> bodies;
    std::vector<ObjectRef> dirty;  // objects whose colliders or body changed

    Scene* scene = nullptr;  // whose move journal says which objects to sync

    std::vector<ColliderContact> touching;  // in the order the narrow phase found them
    std::vector<PairKey> touching_keys;     // the same pairs, sorted, for lookups
    // Containers of each step, kept so a step does not allocate once they are big enough.
    std::vector<ColliderContact> scratch_touches;
    std::vector<PairKey> scratch_keys;
    std::vector<ContactNotice> notices;
    std::vector<ObjectId> moved_objects;
    std::vector<SceneObject*> moved_subtree;
    std::uint32_t sync_pass = 0;              // numbers the walks over moved subtrees
    std::vector<RigidBody*> moved_bodies;     // bodies with RigidBodyState::moved set
    std::vector<Collider*> moved_since_step;  // kinematic colliders moved since the last step
    std::vector<Collider*> with_velocity;     // moved during the last step

    struct RecordedRay {
        glm::vec3 from{0.0f};
        glm::vec3 to{0.0f};
    };
    std::array<RecordedRay, 32> rays{};
    std::size_t ray_count = 0;  // total recorded; the ring holds the newest
};

// Where a collider's shape sits for an object pose: offset by its scaled centre, and
// upright for the character capsule.
inline btTransform collider_transform(const Collider& collider, const glm::vec3& position,
                                      const glm::quat& rotation, const glm::vec3& scale) {
    if (collider.stands_upright()) {
        return physics_detail::to_bt(position + collider.center * scale,
                                     glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
    return physics_detail::to_bt(position + rotation * (collider.center * scale), rotation);
}

inline Collider* collider_of(const btCollisionObject* object) {
    return object != nullptr ? static_cast<Collider*>(object->getUserPointer()) : nullptr;
}

}  // namespace triform
