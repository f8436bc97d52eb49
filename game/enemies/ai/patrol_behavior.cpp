/*
 * Keeps a patrol going by handing node positions to the movement controller. Entering the state
 * schedules SetTargetToClosestNode, which settles the route and its nearest node; after that,
 * trigger contacts with curNode drive the steps. A step is a pair of calls in fixed order:
 * DetermineNextTarget puts the following node into nextNode, then SetNextTarget moves it to
 * curNode and walks there.
 */
#include "game/enemies/ai/patrol_behavior.h"

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <algorithm>
#include <cmath>

#include "game/enemies/ai/patrol_root.h"
#include "game/enemies/ai/transform_helper.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/primitive_colliders.h"

namespace triform {
namespace {

// The sphere volume's radius in world units, or none.
const SphereCollider* sphere_of(const SceneObject& object) {
    return object.get_component<SphereCollider>();
}

// The largest axis counts, and abs keeps a mirrored scale positive: radius 0.5 at scale (1, -3, 2)
// gives 1.5.
float world_radius(const SceneObject& object, const SphereCollider& sphere) {
    const glm::vec3 scale = glm::abs(object.lossy_scale());
    return sphere.radius * std::max({scale.x, scale.y, scale.z});
}

// Height is left out, so a node above or below the actor can still be within reach.
float ground_distance(const glm::vec3& a, const glm::vec3& b) {
    return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z));
}

}  // namespace

void PatrolBehavior::reflect(TypeBuilder<PatrolBehavior>& t) {
    t.inherit<AIBehavior>()
        .field("rootTransform", &PatrolBehavior::rootTransform)
        .field("curNode", &PatrolBehavior::curNode)
        .field("nextNode", &PatrolBehavior::nextNode)
        .op("SetTargetToClosestNode", &PatrolBehavior::SetTargetToClosestNode)
        .op("SetNextTarget", &PatrolBehavior::SetNextTarget);
}

void PatrolBehavior::TransitionEnter() {
    AIBehavior::TransitionEnter();
    invoke("SetTargetToClosestNode", kNodeSearchDelaySeconds);
}

void PatrolBehavior::on_trigger_begin(const CollisionInfo& collision) {
    handle_node_contact(collision);
}

void PatrolBehavior::handle_node_contact(const CollisionInfo& collision) {
    const SceneObject* other = collision.other.get();
    const SceneObject* root = rootTransform.get();
    // Only the node headed for counts; brushing another node on the way must not skip part of the
    // route.
    if (other == nullptr || root == nullptr || other != curNode.get() ||
        !other->is_descendant_of(*root)) {
        return;
    }
    DetermineNextTarget(curNode);
    SetNextTarget();
}

void PatrolBehavior::NewRoot(ObjectRef root, ObjectRef startingNode) {
    rootTransform = root;
    curNode = startingNode;
    // A pending choice would belong to the previous route.
    nextNode = nullptr;
    if (!startingNode) {
        SetTargetToClosestNode();
    }
}

void PatrolBehavior::SetTargetToClosestNode() {
    const glm::vec3 here = object().position();
    if (!rootTransform) {
        if (PatrolRoot* routes = PatrolRoot::Instance.get()) {
            rootTransform = TransformHelper::FindNearestChild(&routes->object(), here);
        }
    }
    if (!rootTransform) {
        log::error("No root transform could be found for patrol: " + object().name());
        return;
    }
    curNode = TransformHelper::FindNearestChild(rootTransform.get(), here);
    const SceneObject* node = curNode.get();
    if (node == nullptr) {
        return;
    }
    float reach = kDefaultReach;
    const SphereCollider* node_sphere = sphere_of(*node);
    const SphereCollider* own_sphere = sphere_of(object());
    if (node_sphere != nullptr && own_sphere != nullptr) {
        reach = world_radius(*node, *node_sphere) + world_radius(object(), *own_sphere);
    }
    // A contact made before curNode was set was ignored by handle_node_contact, so an actor
    // already standing at the node moves on here. World radii of 1 and 0.5 give a reach of 1.5.
    if (ground_distance(here, node->position()) <= reach) {
        DetermineNextTarget(curNode);
        SetNextTarget();
    } else {
        walk_to(*node);
    }
}

void PatrolBehavior::DetermineNextTarget(ObjectRef node) {
    const SceneObject* root = rootTransform.get();
    const int index = TransformHelper::IndexOfChild(root, node.get());
    if (index < 0) {
        return;
    }
    // Of three nodes, index 2 gives (2 + 1) % 3 = 0, and a route of one node yields that node
    // again. A found index means the count is not zero.
    const std::size_t next = (static_cast<std::size_t>(index) + 1) % root->child_count();
    curNode = nullptr;
    nextNode = root->child(next);
}

void PatrolBehavior::SetNextTarget() {
    curNode = nextNode;
    nextNode = nullptr;
    if (const SceneObject* node = curNode.get()) {
        walk_to(*node);
    }
}

void PatrolBehavior::walk_to(const SceneObject& node) {
    if (!movementController) {
        // A route may be handed over before the state was first entered.
        movementController = object().get_component<ActorMovementController>();
    }
    if (!movementController) {
        return;
    }
    movementController->set_TargetPosition(node.position());
    // RootMotionMovementController answers this with a forward input of 0.5; the apply of
    // NavMeshMovementController has no branch for it.
    movementController->set_MovementState(MovementState::Walking);
}

}  // namespace triform
