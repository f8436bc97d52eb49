// Ray casts, sphere overlaps and the debug overlay.
#include <algorithm>
#include <limits>

#include "physics_fixture.h"
#include "platform/core/log.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_queries.h"
#include "platform/physics/rigid_body.h"

namespace triform {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// Along +z from the origin: a trigger (face at 1.5), a box on the ignore-ray-cast layer 2
// (face at 2.5) and a plain box (face at 4.5).
class RaycastTest : public PhysicsFixture {
  protected:
    // The boxes have half-size 0.5 and stand in one line, so each face lies 0.5 before its centre
    // and the filters alone decide which one a ray reports. The layer is set before start().
    void SetUp() override {
        box("trigger", {0, 0, 2}, glm::vec3(1.0f), true);
        box("ignored", {0, 0, 3}, glm::vec3(1.0f)).object().set_layer(2);
        box("plain", {0, 0, 5}, glm::vec3(1.0f));
        start();
    }
};

struct RayCase {
    const char* label;
    glm::vec3 direction;
    float max_distance;
    // Bit n lets layer n through: 1 << 2 admits layer 2 alone, and 0 admits nothing.
    int layer_mask;
    bool ignore_triggers;
    const char* expected;  // null: no hit
    float distance;
};

TEST_F(RaycastTest, HonoursDistanceLayersAndTriggers) {
    // The mask -5 has every bit set except bit 2, so it skips the "ignored" box just as the
    // default mask does. The row with direction {0, 0, 10} shows that distances are in world
    // units: were they multiples of the direction's length, the hit would be reported at 0.45
    // rather than 4.5.
    const RayCase cases[] = {
        {"everything", {0, 0, 1}, kInf, kAllLayers, false, "trigger", 1.5f},
        {"solid only", {0, 0, 1}, kInf, kAllLayers, true, "ignored", 2.5f},
        {"default mask skips layer 2", {0, 0, 1}, kInf, kDefaultRaycastLayers, true, "plain", 4.5f},
        {"default mask keeps triggers",
         {0, 0, 1},
         kInf,
         kDefaultRaycastLayers,
         false,
         "trigger",
         1.5f},
        {"layer 2 only", {0, 0, 1}, kInf, 1 << 2, false, "ignored", 2.5f},
        {"no layers", {0, 0, 1}, kInf, 0, false, nullptr, 0},
        {"too short", {0, 0, 1}, 1.4f, kAllLayers, false, nullptr, 0},
        {"just long enough", {0, 0, 1}, 4.6f, kDefaultRaycastLayers, true, "plain", 4.5f},
        {"just too short", {0, 0, 1}, 4.4f, kDefaultRaycastLayers, true, nullptr, 0},
        {"direction need not be unit", {0, 0, 10}, 4.6f, -5, true, "plain", 4.5f},
        {"pointing away", {0, 0, -1}, kInf, kAllLayers, false, nullptr, 0},
        {"zero direction", {0, 0, 0}, kInf, kAllLayers, false, nullptr, 0},
        {"zero distance", {0, 0, 1}, 0.0f, kAllLayers, false, nullptr, 0},
    };
    for (const RayCase& c : cases) {
        SCOPED_TRACE(c.label);
        const auto hit =
            world->raycast({0, 0, 0}, c.direction, c.max_distance, c.layer_mask, c.ignore_triggers);
        if (c.expected == nullptr) {
            EXPECT_FALSE(hit.has_value());
            continue;
        }
        // The assertion leaves the whole test, skipping the remaining rows, because the lines
        // below dereference the hit.
        ASSERT_TRUE(hit.has_value());
        ASSERT_TRUE(hit->object.alive());
        EXPECT_EQ(hit->object->name(), c.expected);
        EXPECT_EQ(&hit->collider->object(), hit->object.get());
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f);
        // The ray starts at the origin and runs along +z, so the z of the hit point equals the
        // distance. The normal faces back towards the origin of the ray.
        EXPECT_NEAR(hit->point.z, c.distance, 1e-3f);
        EXPECT_NEAR(hit->normal.z, -1.0f, 1e-3f);
    }
}

TEST_F(RaycastTest, SeesObjectsMovedSinceTheLastStep) {
    SceneObject* plain = scene->find("plain");
    ASSERT_NE(plain, nullptr);
    plain->set_position({0, 0, 50});  // game code moves it; no physics step in between
    auto hit = physics::raycast(*scene, {0, 0, 0}, {0, 0, 1}, kInf, -5, true);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 49.5f, 1e-3f);  // far away: endless rays stay precise

    // The second move catches a sync that happens only once: with a stale pose the ray would still
    // report 49.5.
    plain->set_position({0, 0, 5});
    hit = physics::raycast(*scene, {0, 0, 0}, {0, 0, 1}, kInf, -5, true);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);
}

// Only moved objects are synced before a query: a move anywhere above a collider (its
// parent's position, rotation or scale, a new parent) is a move of the collider.
TEST_F(PhysicsFixture, AQuerySeesCollidersMovedThroughTheirParents) {
    // Both the rig and its child start behind the ray's origin, so no hit is possible until the
    // first case moves them.
    SceneObject& rig = create("rig", {0, 0, -20});
    SceneObject& far_rig = create("far rig", {0, 0, 30});
    SceneObject& child = create("child");
    // With false the child keeps its local pose, here zero, and therefore sits exactly at the rig
    // instead of staying at the world origin.
    child.set_parent(&rig, false);
    child.add_component<BoxCollider>().size = glm::vec3(1.0f);
    start();
    engine.step(1.0f / 60.0f);

    struct Case {
        const char* what;
        std::function<void()> move;
        float distance;  // to the box along +z from the origin, or < 0 for no hit
    };
    // The cases build on one another and must run in this order. Turning the rig by 90 degrees
    // swings the child's local z of 3 onto world x, to (3, 0, 5), clear of the ray. Turned back it
    // is at z = 8, with its face at 7.5. Doubling the scale puts the centre at 5 + 2 * 3 = 11 with
    // half-size 1, so the face is at 10. Under the unscaled far rig it is at 30 + 3 = 33, with its
    // face at 32.5.
    const Case cases[] = {
        {"parent moved",
         [&] {
             rig.set_position({0, 0, 5});
         },
         4.5f},
        {"parent turned away",
         [&] {
             rig.set_rotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
             child.set_local_position({0, 0, 3});
         },
         -1.0f},
        {"parent turned back", [&] { rig.set_rotation(glm::quat(1, 0, 0, 0)); }, 7.5f},
        {"parent scaled", [&] { rig.set_local_scale(glm::vec3(2.0f)); }, 10.0f},
        {"moved to another parent", [&] { child.set_parent(&far_rig, false); }, 32.5f},
    };
    for (const Case& c : cases) {
        c.move();  // no physics step in between
        const auto hit = world->raycast({0, 0, 0}, {0, 0, 1}, kInf, kAllLayers, true);
        if (c.distance < 0) {
            EXPECT_FALSE(hit.has_value()) << c.what;
            continue;
        }
        ASSERT_TRUE(hit.has_value()) << c.what;
        EXPECT_NEAR(hit->distance, c.distance, 1e-3f) << c.what;
        // The query sphere spans 0.1 to 0.7 behind the face, so it lies inside the box's depth and
        // overlaps it only if the pose is the new one.
        EXPECT_EQ(world->overlap_sphere({0, 0, c.distance + 0.4f}, 0.3f).size(), 1u) << c.what;
    }
}

// The moves the journal is easiest to miss: a kinematic body's collider carried by its parent,
// a collider moved while switched off and switched on again, and a trigger carried into a
// sphere by its parent between steps, which must begin touching at the next step.
TEST_F(PhysicsFixture, BodiesSwitchedOffCollidersAndTriggersFollowTheirMoves) {
    // Everything starts where the later rays cannot hit it and the gate is far from the ball, so
    // each expected result depends on the move being noticed.
    SceneObject& carrier = create("carrier", {0, 0, -20});
    SceneObject& body_object = create("body");
    body_object.set_parent(&carrier, false);
    body_object.add_component<BoxCollider>().size = glm::vec3(1.0f);
    auto& body = body_object.add_component<RigidBody>();
    body.is_kinematic = true;
    body.use_gravity = false;
    BoxCollider& switched = box("switched", {0, 10, -20}, glm::vec3(1.0f));
    SceneObject& gate_rig = create("gate rig", {0, -20, 0});
    BoxCollider& gate = box("gate", {0, 0, 0}, glm::vec3(1.0f), true);
    // The gate drops from the origin to the rig's place at y = -20, since its local position of
    // zero is kept.
    gate.object().set_parent(&gate_rig, false);
    auto& gate_log = gate.object().add_component<ContactLog>();
    sphere("ball", {10, -3, 0}, 0.5f);
    start();
    // Runs physics once with everything at its starting place, so that the changes below are moves
    // of colliders already in the world.
    step();

    // Only the carrier is touched; the body's own local pose stays the same. Its box face must
    // still turn up at 5 - 0.5 = 4.5 without a step in between.
    carrier.set_position({0, 0, 5});
    auto hit = world->raycast({0, 0, 0}, {0, 0, 1}, kInf, kAllLayers, true);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object.get(), &body_object);
    EXPECT_NEAR(hit->distance, 4.5f, 1e-3f);

    switched.set_enabled(false);
    switched.object().set_position({0, 10, 3});
    // This step passes while the collider is off, so the move must not be lost by then. After
    // switching on, the face has to be at 3 - 0.5 = 2.5; at the old place, z = -20, the box would
    // be behind the ray.
    step();
    switched.set_enabled(true);
    hit = world->raycast({0, 10, 0}, {0, 0, 1}, kInf, kAllLayers, true);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->distance, 2.5f, 1e-3f);

    // The gate lands exactly on the ball. Moving it does not notify anyone by itself, hence the
    // count of 0 before the step and 1 after it.
    gate_rig.set_position({10, -3, 0});
    EXPECT_EQ(gate_log.count("trigger_begin:ball"), 0);
    step();
    EXPECT_EQ(gate_log.count("trigger_begin:ball"), 1);
}

TEST_F(RaycastTest, ColliderAddedThisFrameIsHitAtOnce) {
    // Its face at 0.5 is nearer than any other. If the box went live only at the next step, the
    // ray would pass on to "ignored" at 2.5.
    box("late", {0, 0, 1}, glm::vec3(1.0f));  // the scene is running: live at once
    const auto hit = world->raycast({0, 0, 0}, {0, 0, 1}, kInf, kAllLayers, true);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name(), "late");
    EXPECT_NEAR(hit->distance, 0.5f, 1e-3f);
}

TEST_F(PhysicsFixture, OverlapSphereFindsExactlyTheShapesItTouches) {
    // Query: radius 1 at the origin.
    sphere("near_sphere", {1.4f, 0, 0}, 0.5f);              // 0.1 inside
    box("corner_in", {-1.1f, 1.1f, 0}, glm::vec3(1.0f));    // corner 0.85 away
    box("corner_out", {1.25f, 1.25f, 0}, glm::vec3(1.0f));  // corner 1.06 away, boxes overlap
    box("trigger", {0, -1.4f, 0}, glm::vec3(1.0f), true);   // triggers count
    sphere("far", {0, 0, 3}, 0.5f);
    sphere("other_layer", {0, 0, -1.2f}, 0.5f).object().set_layer(5);
    start();

    // Names are sorted so that the comparison does not depend on the order in which the query
    // returns colliders.
    auto names = [&](int mask) {
        std::vector<std::string> out;
        for (Collider* c : world->overlap_sphere({0, 0, 0}, 1.0f, mask)) {
            out.push_back(c->object().name());
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    EXPECT_EQ(names(kAllLayers),
              (std::vector<std::string>{"corner_in", "near_sphere", "other_layer", "trigger"}));
    // Clearing bit 5 drops only the sphere on layer 5; the trigger stays, because this query has
    // no trigger filter.
    EXPECT_EQ(names(~(1 << 5)), (std::vector<std::string>{"corner_in", "near_sphere", "trigger"}));
    // A negative radius yields an empty result, even though four shapes lie around that point.
    EXPECT_TRUE(world->overlap_sphere({0, 0, 0}, -1.0f).empty());
}

TEST_F(PhysicsFixture, MeshColliderFromPrimitiveIsHitAndBadMeshIsNamed) {
    auto& floor = create("floor").add_component<MeshCollider>();
    floor.primitive = "Plane";
    auto& broken = create("broken", {20, 0, 0}).add_component<MeshCollider>();
    broken.vertices = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    // Index 7 points past the three vertices, which makes the mesh unusable.
    broken.indices = {0, 1, 7};
    // Cleared right before start(), so a message found below was recorded from start() onwards.
    log::clear_recorded();
    start();

    const auto hit = world->raycast({2, 3, 2}, {0, -1, 0});
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->object->name(), "floor");
    EXPECT_NEAR(hit->distance, 3.0f, 1e-3f);
    EXPECT_NEAR(hit->normal.y, 1.0f, 1e-3f);
    // The ray passes through the triangle that the three vertices would form with valid indices,
    // so a miss shows that the broken mesh is absent from the world.
    EXPECT_FALSE(world->raycast({20.2f, 3, 0.2f}, {0, -1, 0}).has_value());

    bool named = false;
    for (const log::Line& line : log::recorded()) {
        // Both words must occur in the same line: the message has to name the object as well as
        // the field at fault.
        named = named || (line.text.find("broken") != std::string::npos &&
                          line.text.find("'indices'") != std::string::npos);
    }
    EXPECT_TRUE(named);
}

TEST_F(PhysicsFixture, ScaledObjectsScaleTheirColliders) {
    SphereCollider& ball = sphere("ball", {0, 0, 5}, 0.5f);
    ball.object().set_local_scale({1, 3, 1});  // a sphere takes the largest axis
    BoxCollider& slab = box("slab", {5, 0, 0}, glm::vec3(1.0f));
    slab.center = {0, 1, 0};
    slab.object().set_local_scale({2, 2, 2});  // centre scales too: box spans y 1..3
    start();
    // The ball's radius becomes 0.5 * 3 = 1.5, which puts its near side at 5 - 1.5 = 3.5. The
    // slab's top is at 3, so a ray from y = 10 travels 7.
    EXPECT_NEAR(world->raycast({0, 0, 0}, {0, 0, 1})->distance, 3.5f, 1e-3f);
    EXPECT_NEAR(world->raycast({5, 10, 0}, {0, -1, 0})->distance, 7.0f, 1e-3f);
    // Passes just under the slab's lower face at y = 1. With an unscaled centre the slab would
    // span 0 to 2 and this ray would hit it.
    EXPECT_FALSE(world->raycast({5, 0.9f, -5}, {0, 0, 1}).has_value());
}

TEST_F(PhysicsFixture, DebugLinesColourCollidersTriggersAndRays) {
    box("solid", {0, 0, 0}, glm::vec3(1.0f));
    box("zone", {5, 0, 0}, glm::vec3(1.0f), true);
    start();
    // Cast before the lines are collected, since the overlay is expected to show this ray. The
    // result itself is not needed.
    world->raycast({0, 5, 0}, {0, -1, 0});
    std::vector<DebugLine> lines;
    world->debug_lines(lines);
    auto count = [&](auto&& pick) { return std::count_if(lines.begin(), lines.end(), pick); };
    const auto green =
        count([](const DebugLine& l) { return l.colour.g > 0.8f && l.colour.r < 0.5f; });
    const auto yellow =
        count([](const DebugLine& l) { return l.colour.g > 0.8f && l.colour.r > 0.8f; });
    const auto red =
        count([](const DebugLine& l) { return l.colour.r > 0.8f && l.colour.g < 0.5f; });
    // Lower bounds leave the overlay free to draw more than the 12 edges of a box, while the
    // single cast must give exactly one red line.
    EXPECT_GE(green, 12);  // a box's edges
    EXPECT_GE(yellow, 12);
    ASSERT_EQ(red, 1);
    // The count of one red line asserted above guarantees a match here, so the iterator can be
    // dereferenced. Low green is enough to tell the ray from the green and yellow lines.
    const auto ray = std::find_if(lines.begin(), lines.end(),
                                  [](const DebugLine& l) { return l.colour.g < 0.5f; });
    EXPECT_NEAR(ray->to.y, 0.5f, 1e-3f);  // ends at the hit
}

}  // namespace
}  // namespace triform
