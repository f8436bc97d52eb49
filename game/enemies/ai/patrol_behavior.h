#pragma once
// Walks the actor along a patrol route, node by node in the route's order, wrapping from the
// last node to the first. A node is reached when the actor touches its trigger volume, or,
// when the patrol starts, when the actor already stands within reach of it.
#include "game/enemies/ai/ai_behavior.h"
#include "platform/core/object_ref.h"

namespace triform {

class PatrolBehavior : public AIBehavior {
  public:
    static void reflect(TypeBuilder<PatrolBehavior>& t);

    // Without sphere volumes on both node and actor, a node this close counts as reached.
    static constexpr float kDefaultReach = 3.0f;
    // Entering the state looks for the nearest node this much later.
    static constexpr double kNodeSearchDelaySeconds = 0.1;

    // The route being walked, the node headed for and the one chosen to follow.
    ObjectRef rootTransform;
    ObjectRef curNode;
    ObjectRef nextNode;

    void TransitionEnter() override;
    void on_trigger_begin(const CollisionInfo& collision) override;

    // Walks `root` from `startingNode`, or from the node nearest to the actor when none.
    void NewRoot(ObjectRef root, ObjectRef startingNode);
    // Heads for the node of the route nearest to the actor (the nearest route when none is
    // set yet); a node within reach is passed over for the next.
    void SetTargetToClosestNode();
    // Picks the node after `node` on the route (wrapping); a node off the route changes
    // nothing.
    void DetermineNextTarget(ObjectRef node);
    // Makes the chosen node the one headed for and walks there.
    void SetNextTarget();

  protected:
    // The node trigger: a contact with the node headed for advances the route.
    void handle_node_contact(const CollisionInfo& collision);
    void walk_to(const SceneObject& node);
};

}  // namespace triform
