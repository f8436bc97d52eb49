// Patrols: the node search when the state is entered (nearest route, nearest node, the reach
// that counts a node as already reached), the node trigger, and a patrol actually walking
// its route on a nav mesh.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>
#include <glm/vec2.hpp>

#include <string>
#include <vector>

#include "ai_scene.h"
#include "game/enemies/ai/nav_mesh_movement_controller.h"
#include "game/enemies/ai/patrol_behavior.h"
#include "game/enemies/ai/patrol_root.h"
#include "game/enemies/ai/transform_helper.h"
#include "platform/nav/nav_mesh_agent.h"

namespace triform::ai_test {
namespace {

// Builds routes as parent objects with node children, places actors near them and follows which
// node the patrol selects. Control runs from start() through the delayed search to curNode and the
// controller's target, then from one node contact to the next. Most tests deliver contacts by hand
// through touch(), which needs neither physics nor walking; the tests with an agent on a floor let
// real collisions do it. Routes are found either below a PatrolRoot or through a rootTransform set
// before start().
class PatrolTest : public AiScene {
  protected:
    // A route of trigger spheres (radius 0 = no volume) under `parent`, its own object at
    // `at`; node positions are world positions.
    SceneObject& add_route(const std::string& name, SceneObject* parent,
                           const std::vector<glm::vec3>& nodes, float radius = 1.0f,
                           const glm::vec3& at = glm::vec3(0.0f)) {
        SceneObject& route = create(name, parent);
        route.set_position(at);
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            SceneObject& node = create(name + " node " + std::to_string(i), &route);
            node.set_position(nodes[i]);
            if (radius > 0.0f) {
                auto& sphere = node.add_component<SphereCollider>();
                sphere.radius = radius;
                // As a trigger the node reports the contact without blocking the actor that walks
                // into it.
                sphere.set_trigger(true);
            }
        }
        return route;
    }
    SceneObject& add_patrol_root() {
        SceneObject& root = create("PatrolRoot");
        root.add_component<PatrolRoot>();
        return root;
    }
    // An actor with a navigation controller (and an agent when walking), carrying a solid
    // sphere of `radius` (0 = none).
    PatrolBehavior& add_patroller(const std::string& name, const glm::vec3& position,
                                  float radius = 0.5f, bool with_agent = false) {
        SceneObject& actor = create(name);
        actor.set_position(position);
        if (with_agent) {
            actor.add_component<NavMeshAgent>();
        }
        if (radius > 0.0f) {
            auto& sphere = actor.add_component<SphereCollider>();
            sphere.radius = radius;
            // With the centre 1 unit up, an actor standing at y = 0 carries its sphere at y = 1,
            // the height of the nodes in the walking tests, so the spheres meet at the sum of
            // their radii on the ground plane.
            sphere.center = {0.0f, 1.0f, 0.0f};
        }
        actor.add_component<NavMeshMovementController>();
        return actor.add_component<PatrolBehavior>();
    }
    // Hands the patrol a contact directly, as if its actor had entered `other`; only the `other`
    // field is filled in.
    static void touch(PatrolBehavior& patrol, SceneObject& other) {
        CollisionInfo contact;
        contact.other = other.ref();
        patrol.on_trigger_begin(contact);
    }
    static glm::vec3 target_of(PatrolBehavior& patrol) {
        return patrol.movementController->TargetPosition();
    }
};

TEST_F(PatrolTest, EnteringHeadsForTheNearestNodeOfTheNearestRoute) {
    SceneObject& root = add_patrol_root();
    // Routes are told apart by where their own objects stand, not by their nodes.
    add_route("Far", &root, {{9.0f, 0.0f, 7.0f}}, 1.0f, {32.0f, 0.0f, 30.0f});
    // Near's object is about 5.1 units from the actor and Far's about 33, although Far's only node
    // is just 1 unit away. Within Near, the second node is about 6.1 units off and the first about
    // 9.8, hence child 1.
    SceneObject& near = add_route("Near", &root, {{0.0f, 0.0f, 10.0f}, {8.0f, 0.0f, 0.0f}}, 1.0f,
                                  {4.0f, 0.0f, 5.0f});
    PatrolBehavior& patrol = add_patroller("Walker", {9.0f, 0.0f, 6.0f});
    start();
    step();
    EXPECT_FALSE(patrol.curNode) << "the search waits 0.1 s";
    // Together with the single step above this passes the 0.1 s delay.
    step_seconds(0.1);
    EXPECT_EQ(patrol.rootTransform.get(), &near);
    ASSERT_EQ(patrol.curNode.get(), near.child(1));
    EXPECT_EQ(target_of(patrol), near.child(1)->position());
    EXPECT_EQ(patrol.movementController->MovementState(), MovementState::Walking);
}

TEST_F(PatrolTest, ANodeWithinReachIsPassedOverForTheNextOne) {
    // The reach is 3 units on the ground plane, or the two sphere radii added up when node
    // and actor both carry a sphere.
    struct Case {
        // Radius of the actor's solid sphere; 0 leaves the collider out.
        float actor_radius;
        // Radius of the trigger sphere on both nodes of the route; 0 leaves the colliders out.
        float node_radius;
        glm::vec3 offset;  // nearest node, relative to the actor
        // True when the first node already counts as reached, so the patrol has to head for the
        // second.
        bool passed_over;
    };
    // In the third row the ground distance is the root of 2² + 1², about 2.24 and within 3, while
    // the full distance is about 6.4.
    const Case cases[] = {
        {0.0f, 0.0f, {2.9f, 0.0f, 0.0f}, true},  {0.0f, 0.0f, {3.1f, 0.0f, 0.0f}, false},
        {0.0f, 0.0f, {2.0f, 6.0f, 1.0f}, true},   // height does not count
        {0.0f, 2.0f, {2.9f, 0.0f, 0.0f}, true},   // one sphere only: still 3
        {0.5f, 0.5f, {2.0f, 0.0f, 0.0f}, false},  // 1 < 2
        {1.0f, 2.5f, {0.0f, 0.0f, 3.4f}, true},   // 3.5 >= 3.4
        {1.0f, 2.5f, {0.0f, 0.0f, 3.6f}, false},
    };
    std::vector<PatrolBehavior*> patrols;
    std::vector<SceneObject*> routes;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The actors stand 30 units apart along z, which keeps each one well away from the nodes
        // of its neighbours, as all cases run in the same scene.
        const glm::vec3 at{0.0f, 0.0f, 30.0f * static_cast<float>(i)};
        SceneObject& route =
            add_route("Route " + std::to_string(i), nullptr,
                      {at + c.offset, at + glm::vec3(-12.0f, 0.0f, 0.0f)}, c.node_radius);
        PatrolBehavior& patrol = add_patroller("Walker " + std::to_string(i), at, c.actor_radius);
        // Set before start(), this ties each patrol to its own route; the scene has no PatrolRoot
        // to search.
        patrol.rootTransform = route.ref();
        patrols.push_back(&patrol);
        routes.push_back(&route);
    }
    start();
    step_seconds(0.2);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SceneObject* expected = routes[i]->child(cases[i].passed_over ? 1 : 0);
        EXPECT_EQ(patrols[i]->curNode.get(), expected) << "case " << i;
        EXPECT_EQ(target_of(*patrols[i]), expected->position()) << "case " << i;
        EXPECT_FALSE(patrols[i]->nextNode) << "case " << i;
    }
}

TEST_F(PatrolTest, NodeContactsAdvanceInOrderAndWrap) {
    SceneObject& root = add_patrol_root();
    SceneObject& route =
        add_route("Route", &root, {{10.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 0.0f}, {20.0f, 0.0f, 10.0f}});
    // Both route objects stand at the origin, like the actor, so their distances tie at 0. The
    // assertion below relies on the route added first winning the tie.
    SceneObject& other = add_route("Other", &root, {{-30.0f, 0.0f, 0.0f}});
    PatrolBehavior& patrol = add_patroller("Walker", {0.0f, 0.0f, 0.0f});
    start();
    step_seconds(0.2);
    ASSERT_EQ(patrol.curNode.get(), route.child(0));

    // Nothing but the node headed for counts: a later node, another route's node, the route.
    touch(patrol, *route.child(2));
    touch(patrol, *other.child(0));
    touch(patrol, route);
    EXPECT_EQ(patrol.curNode.get(), route.child(0));

    touch(patrol, *route.child(0));
    EXPECT_EQ(patrol.curNode.get(), route.child(1));
    EXPECT_EQ(target_of(patrol), route.child(1)->position());
    // Each contact names the node that is current at that moment: the first moves the patrol from
    // 1 to 2, the second from 2 back to 0. In the other order the touch on 2 would be ignored.
    touch(patrol, *route.child(1));
    touch(patrol, *route.child(2));
    EXPECT_EQ(patrol.curNode.get(), route.child(0)) << "the last node wraps to the first";
    EXPECT_EQ(target_of(patrol), route.child(0)->position());
}

TEST_F(PatrolTest, NodesOutsideTheRouteAreIgnoredEvenWhenHeadedFor) {
    SceneObject& route = add_route("Route", nullptr, {{10.0f, 0.0f, 0.0f}});
    SceneObject& stray = create("Stray");
    PatrolBehavior& patrol = add_patroller("Walker", {0.0f, 0.0f, 0.0f});
    patrol.rootTransform = route.ref();
    start();
    step_seconds(0.2);
    // Forcing curNode to the stray object makes the contact match the node headed for, which
    // leaves membership in the route as the only reason to ignore it.
    patrol.curNode = stray.ref();
    touch(patrol, stray);
    EXPECT_EQ(patrol.curNode.get(), &stray);
    EXPECT_FALSE(patrol.nextNode);
}

TEST_F(PatrolTest, AOneNodeRouteSelectsTheSameNodeOnReachingIt) {
    add_floor();
    SceneObject& root = add_patrol_root();
    // At height 1 the trigger sphere is level with the sphere the actor carries.
    SceneObject& route = add_route("Solo", &root, {{8.0f, 1.0f, 0.0f}});
    PatrolBehavior& patrol = add_patroller("Walker", {-4.0f, 0.0f, 0.0f}, 0.5f, true);
    NotificationLog log(*patrol.object().get_component<NavMeshMovementController>());
    start();
    step_seconds(0.2);
    ASSERT_EQ(patrol.curNode.get(), route.child(0));
    // Counted after the search has set its first target, so a later rise can only come from
    // targeting the node again.
    const int targets_before = log.count("TargetPosition");
    step_seconds(5.0);
    // 1.5 is the sum of the node's radius 1.0 and the actor's 0.5, the distance at which the two
    // spheres touch.
    EXPECT_LT(glm::distance(glm::vec2(patrol.object().position().x, patrol.object().position().z),
                            glm::vec2(8.0f, 0.0f)),
              1.5f);
    EXPECT_EQ(patrol.curNode.get(), route.child(0));
    EXPECT_FALSE(patrol.nextNode);
    // Reaching the node re-targeted it.
    EXPECT_GT(log.count("TargetPosition"), targets_before);
}

TEST_F(PatrolTest, WithoutAnyRouteItLogsAndStays) {
    // Empties the record first, so that lines left over from earlier work cannot satisfy the
    // search below.
    log::drain_recorded();
    PatrolBehavior& patrol = add_patroller("Lost Walker", {3.0f, 0.0f, 4.0f});
    start();
    step_seconds(0.2);
    bool logged = false;
    for (const log::Line& line : log::drain_recorded()) {
        logged |= line.level == log::Level::Error &&
                  line.text == "No root transform could be found for patrol: Lost Walker";
    }
    EXPECT_TRUE(logged);
    EXPECT_FALSE(patrol.curNode);
    // With no node chosen the target is still the place where the actor stands.
    EXPECT_EQ(target_of(patrol), glm::vec3(3.0f, 0.0f, 4.0f));

    // A route handed over later is walked from the node nearest to the actor.
    SceneObject& route = add_route("Late", nullptr, {{3.0f, 0.0f, 20.0f}, {3.0f, 0.0f, 10.0f}});
    // With a null node NewRoot searches for itself: from z = 4 the nodes are 16 and 6 units away,
    // so the second is chosen.
    patrol.NewRoot(route.ref(), nullptr);
    EXPECT_EQ(patrol.curNode.get(), route.child(1));
    // A node passed in is taken as it is, even though it is the farther of the two.
    patrol.NewRoot(route.ref(), route.child(0)->ref());
    EXPECT_EQ(patrol.curNode.get(), route.child(0));
}

TEST_F(PatrolTest, WalksItsRouteOnTheNavMeshInOrderAndWraps) {
    add_floor();
    SceneObject& root = add_patrol_root();
    const std::vector<glm::vec3> corners{
        {-8.0f, 1.0f, -8.0f}, {8.0f, 1.0f, -8.0f}, {8.0f, 1.0f, 8.0f}, {-8.0f, 1.0f, 8.0f}};
    SceneObject& route = add_route("Square", &root, corners);
    // From (6, 2) on the ground plane corner 2 is about 6.3 units away and the next nearest,
    // corner 1, about 10.2, so the starting node is unambiguous.
    PatrolBehavior& patrol = add_patroller("Walker", {6.0f, 0.0f, 2.0f}, 0.5f, true);
    start();
    std::vector<int> visited;
    std::vector<float> distance_at_switch;
    SceneObject* last = nullptr;
    for (int frame = 0; frame < 60 * 40; ++frame) {
        step();
        SceneObject* node = patrol.curNode.get();
        // Only changes are recorded; frames before the search has found a node, and frames with
        // the same node, add nothing.
        if (node != nullptr && node != last) {
            if (last != nullptr) {
                // By now curNode is already the next node, so the distance is taken to `last`, the
                // node just reached. The first selection has no predecessor and is left out.
                const glm::vec3 p = patrol.object().position();
                distance_at_switch.push_back(glm::distance(
                    glm::vec2(p.x, p.z), glm::vec2(last->position().x, last->position().z)));
            }
            visited.push_back(TransformHelper::IndexOfChild(&route, node));
            last = node;
        }
    }
    // Starts at the nearest corner (2) and goes round twice at least.
    ASSERT_GE(visited.size(), 9u) << testing::PrintToString(visited);
    const std::vector<int> expected{2, 3, 0, 1, 2, 3, 0, 1, 2};
    EXPECT_EQ(std::vector<int>(visited.begin(), visited.begin() + 9), expected);
    // The spheres touch at 1.0 + 0.5 = 1.5 units; the remaining 0.1 allows for the movement within
    // a frame.
    for (float d : distance_at_switch) {
        EXPECT_LT(d, 1.6f) << "advanced only on touching the node";
    }
}

}  // namespace
}  // namespace triform::ai_test
