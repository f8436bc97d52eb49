/*
 * Moves an upright capsule through the Bullet world by sweeping and sliding. move() pushes the
 * capsule out of what it overlaps, sweeps it along the displacement, slides the remainder along
 * each surface it hits, pushes it out again and then writes the object's position. SweepFilter and
 * PenetrationProbe share blocks(), so both steps agree on what is solid. The sweep uses the shape
 * made by build_shape(), and no gravity is added here: a fall has to be part of the displacement.
 */
#include "platform/physics/character_controller.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/physics_world_internals.h"

namespace triform {
namespace {

using physics_detail::to_bt;
using physics_detail::to_glm;

// After this many surfaces in one call, whatever is left of the move is dropped.
constexpr int kSlideIterations = 4;
constexpr int kDepenetrationIterations = 4;

// What the capsule bumps into: solid colliders in the world other than itself.
bool blocks(const Collider* c, const Collider* self) {
    return c != nullptr && c != self && c->in_world() && !c->is_trigger &&
           !c->object().pending_destroy();
}

struct SweepFilter : btCollisionWorld::ClosestConvexResultCallback {
    SweepFilter(const btVector3& from, const btVector3& to, const Collider* mover,
                const btVector3& motion)
        : ClosestConvexResultCallback(from, to), self(mover), direction(motion) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ClosestConvexResultCallback::needsCollision(proxy) &&
               blocks(collider_of(static_cast<btCollisionObject*>(proxy->m_clientObject)), self);
    }

    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result,
                             bool normal_in_world) override {
        // Bullet may report the normal in the hit object's space, and it has to be in world space
        // to be compared with the motion.
        const btVector3 normal = normal_in_world
                                     ? result.m_hitNormalLocal
                                     : result.m_hitCollisionObject->getWorldTransform().getBasis() *
                                           result.m_hitNormalLocal;
        // Zero counts as leaving: walking along (1, 0, 0) over a floor with normal (0, 1, 0) gives
        // 0, so the floor underfoot does not stop the walk. Returning without calling the base
        // leaves the closest fraction alone, and a wall further on can still be found.
        if (normal.dot(direction) >= 0) {
            return btScalar(1);  // a surface the capsule is leaving does not stop it
        }
        return ClosestConvexResultCallback::addSingleResult(result, normal_in_world);
    }

    const Collider* self;
    btVector3 direction;
};

// Gathers one combined push over all contacts of a test. Nothing resets `correction`, so each test
// needs a new probe.
struct PenetrationProbe : btCollisionWorld::ContactResultCallback {
    PenetrationProbe(const btCollisionObject* capsule, const Collider* mover)
        : probe(capsule), self(mover) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return ContactResultCallback::needsCollision(proxy) &&
               blocks(collider_of(static_cast<btCollisionObject*>(proxy->m_clientObject)), self);
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        // Bullet reports overlap as a negative distance. Overlaps up to 0.0001 are ignored so that
        // resting contact does not nudge the capsule.
        const btScalar depth = -point.getDistance();
        if (depth <= btScalar(1e-4)) {
            return 0;
        }
        // The normal points from the second object to the first.
        const btVector3 away =
            a->getCollisionObject() == probe ? point.m_normalWorldOnB : -point.m_normalWorldOnB;
        const glm::vec3 push = to_glm(away * depth);
        // Keep the largest push along each axis so two overlaps on one side do not add up.
        for (int i = 0; i < 3; ++i) {
            // The comparison ignores the sign but the stored value keeps it: pushes of 0.02 and
            // -0.05 on one axis leave -0.05.
            if (std::abs(push[i]) > std::abs(correction[i])) {
                correction[i] = push[i];
            }
        }
        return 0;
    }

    const btCollisionObject* probe;
    const Collider* self;
    glm::vec3 correction{0.0f};
};

}  // namespace

CharacterController::CharacterController() = default;

void CharacterController::reflect(TypeBuilder<CharacterController>& t) {
    reflect_collider(t, false);
    t.field("radius", &CharacterController::radius)
        .field("height", &CharacterController::height)
        .field("stepOffset", &CharacterController::step_offset)
        .field("slopeLimit", &CharacterController::slope_limit)
        .field("skinWidth", &CharacterController::skin_width)
        .read_only("isGrounded", &CharacterController::is_grounded);
}

// The wider of the X and Z scales sets the radius, since the capsule's cross-section must stay
// round; Y scales the height.
bool CharacterController::build_shape(ColliderBody& body, const glm::vec3& scale) const {
    const glm::vec3 s = glm::abs(scale);
    const float r = radius * std::max(s.x, s.z);
    const float h = height * s.y;
    if (!(r > 0.0f) || !(h > 0.0f) || !std::isfinite(r) || !std::isfinite(h)) {
        log::error(
            "CharacterController on '{}': fields 'radius' and 'height' must be above 0 "
            "(are {} and {})",
            object().path(), radius, height);
        return false;
    }
    // Bullet's capsule height excludes the two round ends: height 2 with radius 0.5 passes 1. A
    // height below the diameter passes 0, which makes a sphere.
    body.shape = std::make_unique<btCapsuleShape>(r, std::max(h - 2.0f * r, 0.0f));
    return true;
}

// Returns the sides touched during this call alone. A controller outside the world, or a
// displacement that is not finite, returns CollidedNone and leaves the object where it is.
int CharacterController::move(glm::vec3 displacement) {
    flags_ = CollidedNone;
    PhysicsWorld* physics = world();
    SceneObject& self = object();
    if (physics == nullptr || !in_world() || !std::isfinite(displacement.x) ||
        !std::isfinite(displacement.y) || !std::isfinite(displacement.z)) {
        return flags_;
    }
    physics->sync_for_query();
    // Read after the sync, so the pointer cannot be outdated by it.
    ColliderBody* own = body();
    if (own == nullptr || !own->shape) {
        self.set_position(self.position() + displacement);  // no usable shape: move freely
        return flags_;
    }
    auto* capsule = static_cast<btConvexShape*>(own->shape.get());
    btCollisionWorld& world = physics->impl().world;

    const glm::vec3 start_object = self.position();
    const glm::vec3 offset = center * self.lossy_scale();  // upright: the turn does not apply
    glm::vec3 position = start_object + offset;            // capsule centre
    // A surface counts as ground when its normal's Y reaches this cosine: a limit of 45 degrees
    // gives about 0.707.
    const float ground_cos = std::cos(glm::radians(std::clamp(slope_limit, 0.0f, 90.0f)));
    const float skin = std::max(skin_width, 1e-4f);

    // A temporary object that is never added to the world and only borrows the shape. The
    // controller's own collider is kept out of the results by passing `this` as the mover.
    btCollisionObject probe;
    probe.setCollisionShape(capsule);
    // Repeats because a push out of one collider can lead into another. It ends once the push is
    // negligible or the iterations run out, so a tight gap can leave some overlap.
    auto depenetrate = [&] {
        for (int i = 0; i < kDepenetrationIterations; ++i) {
            probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), to_bt(position)));
            PenetrationProbe result(&probe, this);
            world.contactTest(&probe, result);
            if (glm::length(result.correction) < 1e-4f) {
                return;
            }
            position += result.correction;
        }
    };
    depenetrate();

    glm::vec3 remaining = displacement;
    for (int i = 0; i < kSlideIterations; ++i) {
        const float length = glm::length(remaining);
        if (length < 1e-4f) {
            break;  // what is left is rounding from the last slide
        }
        const glm::vec3 direction = remaining / length;
        // Reach a skin further so a surface within the skin still counts as touched.
        const glm::vec3 target = position + direction * (length + skin);
        const btTransform from(btQuaternion::getIdentity(), to_bt(position));
        const btTransform to(btQuaternion::getIdentity(), to_bt(target));
        SweepFilter sweep(from.getOrigin(), to.getOrigin(), this, to_bt(direction));
        world.convexSweepTest(capsule, from, to, sweep);
        if (!sweep.hasHit()) {
            position += remaining;
            break;
        }
        // The fraction refers to the lengthened sweep. With length 1, skin 0.08 and fraction 0.5
        // the hit is at 0.54 and the capsule travels 0.46, keeping the skin as a gap. A hit nearer
        // than the skin clamps to 0 instead of moving backwards.
        const float hit_distance = sweep.m_closestHitFraction * (length + skin);
        const float travel = std::clamp(hit_distance - skin, 0.0f, length);
        position += direction * travel;
        glm::vec3 normal = to_glm(sweep.m_hitNormalWorld);
        // Without a usable normal the surface is taken to face the motion head on, which cancels
        // the rest of the move below.
        normal = glm::length(normal) > 1e-6f ? glm::normalize(normal) : -direction;
        // Ground is tested first; a slope steeper than the limit falls through to the sides.
        if (normal.y >= ground_cos) {
            flags_ |= CollidedBelow;
        } else if (normal.y <= -0.7f) {
            flags_ |= CollidedAbove;
        } else {
            flags_ |= CollidedSides;
        }
        // Slide: what is left of the move, along the surface.
        remaining = direction * (length - travel);
        // Removes the part that runs into the surface: (1, -1, 0) left over on a floor with normal
        // (0, 1, 0) becomes (1, 0, 0).
        remaining -= normal * glm::dot(remaining, normal);
    }
    depenetrate();

    const glm::vec3 new_object_position = position - offset;
    const float dt = engine().time().delta_time();
    // Measured from the distance really covered, pushes included, so walking into a wall reads as
    // slow: 0.1 units in 0.02 s is 5 per second. A zero time step gives zero instead of a division
    // by zero.
    move_velocity_ = dt > 0.0f ? (new_object_position - start_object) / dt : glm::vec3(0.0f);
    self.set_position(new_object_position);
    return flags_;
}

}  // namespace triform
