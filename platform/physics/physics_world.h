#pragma once
// The physics of one scene: a Bullet world with gravity -9.81 along y, stepped once per
// engine physics step (one internal step of exactly the fixed step, no interpolation).
//
// Before each step (and before each query) the colliders and bodies of the objects that
// moved since (the scene's move journal, subtrees included) are copied into the world;
// nothing else is read. After each step dynamic bodies write their pose back, then the touching
// pairs are found (exact narrow-phase contact, not bounding boxes) and compared with the previous
// step to raise begin / stay / end on every component of both objects:
//   trigger pairs: at least one collider is a trigger;
//   collision pairs: neither is a trigger, and at least one has a rigid body or is a
//   kinematic collider (one that game code moves).
// Notifications are collected first and delivered afterwards; each delivery checks that
// both objects still live and are not waiting for removal, so callbacks may destroy or
// deactivate anything. A disabled or destroyed collider leaves the world at once and its
// pairs end silently (no end notification): a collider that is gone reports nothing.
#include <glm/vec3.hpp>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/object_ref.h"
#include "platform/core/scene_system.h"
#include "platform/physics/debug_line.h"

namespace triform {

class Collider;
class RigidBody;
class Scene;
class SceneObject;

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    ObjectRef object;
    Collider* collider = nullptr;  // valid until the object is destroyed
};

// Layer masks: bit i selects layer i; -1 selects all; -5 all but layer 2 (ignore ray casts).
constexpr int kAllLayers = -1;
constexpr int kDefaultRaycastLayers = -5;

struct PhysicsWorldImpl;

class PhysicsWorld : public SceneSystem, public DebugLineProvider {
  public:
    PhysicsWorld();
    ~PhysicsWorld() override;

    void physics_step(float step_seconds) override;

    // The closest hit along the ray, or none. `direction` need not be unit length.
    std::optional<RaycastHit> raycast(const glm::vec3& origin, const glm::vec3& direction,
                                      float max_distance = std::numeric_limits<float>::infinity(),
                                      int layer_mask = kDefaultRaycastLayers,
                                      bool ignore_triggers = false);
    // Colliders whose shapes actually overlap the sphere (triggers included).
    std::vector<Collider*> overlap_sphere(const glm::vec3& centre, float radius,
                                          int layer_mask = kAllLayers);

    // Line segments for the debug overlay: colliders green, triggers yellow, the most recent
    // ray casts red.
    void debug_lines(std::vector<DebugLine>& out) override;
    // The objects this object's colliders touch after the last step (triggers included).
    std::vector<ObjectRef> contacts_of(const SceneObject& object) const;

    glm::vec3 gravity() const;
    std::size_t collider_count() const;
    static constexpr std::size_t kRecordedRays = 32;

    // Internal: the components register themselves and reach Bullet through this.
    void add_collider(Collider& collider);
    void remove_collider(Collider& collider);
    void add_body(RigidBody& body);
    void remove_body(RigidBody& body);
    void mark_dirty(SceneObject& object);
    void track_moves_of(Scene& scene);
    void refresh_collider(Collider& collider);
    // Brings Bullet up to date with the scene (new components, moved objects).
    void sync_for_query();
    PhysicsWorldImpl& impl() { return *impl_; }

  private:
    void rebuild_dirty();
    void rebuild_object(SceneObject& object);
    void sync_moved(float step_seconds, bool for_query);
    void note_followers_moved(SceneObject& object, bool for_query);
    void sync_collider(Collider& collider, bool for_query);
    void sync_body(RigidBody& body, bool stepping, float step_seconds, bool for_query);
    void write_back_bodies();
    void find_pairs_and_notify();
    void remove_pairs_of(const Collider& collider);

    std::unique_ptr<PhysicsWorldImpl> impl_;
};

}  // namespace triform
