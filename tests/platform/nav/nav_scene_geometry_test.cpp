// Which of a scene's objects the nav mesh is built from, scenes without a mesh, and the
// runner's agent query.
#include <gmock/gmock.h>

#include <sstream>

#include "nav_scene_fixture.h"
#include "platform/input/input.h"
#include "platform/nav/nav_mesh_surface.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/runner/sim_runner.h"
#include "platform/store/memory_store.h"

namespace triform::nav::test {
namespace {

using testing::HasSubstr;

// `name` becomes part of the test's name, so it may hold only letters, digits and underscores and
// has to be unique in the list.
struct FloorCase {
    const char* name;
    std::function<void(SceneObject& floor)> make;  // turns an empty object into some floor
    bool walkable;
};

// Joins the scene fixture with a parameter, so that one test body runs against each kind of floor.
class NavFloorTest : public NavSceneFixture, public testing::WithParamInterface<FloorCase> {};

TEST_P(NavFloorTest, OnlyStaticSolidActiveGeometryIsWalkable) {
    SceneObject& floor = scene_->create_object("Floor");
    // Half a metre down puts the top of a 1 m thick box at y = 0, the height at which the agent is
    // placed.
    floor.set_position({0.0f, -0.5f, 0.0f});
    // The floor has to be complete before start() hands the scene over, since the checks follow at
    // once without stepping a frame.
    GetParam().make(floor);
    NavMeshAgent& agent = add_agent("Walker", {1.0f, 0.0f, 1.0f});
    start();
    EXPECT_EQ(agent.is_on_nav_mesh(), GetParam().walkable);
    // Also asks for a destination, so that an agent reporting itself on the mesh can really use
    // it, and one off the mesh is refused.
    EXPECT_EQ(agent.set_destination({-2.0f, 0.0f, -2.0f}), GetParam().walkable);
}

// Reaches 6 m to each side, so the walker at (1, 1) and its destination at (-2, -2) both lie well
// inside.
void box(SceneObject& o) {
    o.add_component<BoxCollider>().size = {12.0f, 1.0f, 12.0f};
}

INSTANTIATE_TEST_SUITE_P(
    Sources, NavFloorTest,
    testing::Values(
        FloorCase{"Box", box, true},
        FloorCase{"RotatedBox",
                  [](SceneObject& o) {
                      box(o);
                      o.set_euler_angles({0.0f, 45.0f, 180.0f});  // upside down still has a top
                  },
                  true},
        FloorCase{"MirroredBox",
                  [](SceneObject& o) {
                      box(o);
                      // A negative scale mirrors the box, which turns round the winding of its
                      // triangles. Its top still has to count as facing up.
                      o.set_local_scale({-1.0f, 1.0f, 1.0f});
                  },
                  true},
        FloorCase{"OffCentreBox",
                  [](SceneObject& o) {
                      box(o);
                      // The object stays at the origin but its box now covers x from 24 to 36,
                      // leaving no ground under the walker. Ignoring `center` would make this case
                      // walkable by mistake.
                      o.get_component<BoxCollider>()->center = {30.0f, 0.0f, 0.0f};
                  },
                  false},
        FloorCase{"KinematicBody",
                  [](SceneObject& o) {
                      box(o);
                      // A kinematic body is not moved by forces, so its collider still counts as
                      // ground.
                      o.add_component<RigidBody>().is_kinematic = true;
                  },
                  true},
        FloorCase{"DynamicBody",
                  [](SceneObject& o) {
                      box(o);
                      // Turning gravity off does not make a body static; it can still be pushed,
                      // so it must stay out of the mesh.
                      o.add_component<RigidBody>().use_gravity = false;
                  },
                  false},
        FloorCase{"Trigger",
                  [](SceneObject& o) {
                      box(o);
                      o.get_component<BoxCollider>()->is_trigger = true;
                  },
                  false},
        FloorCase{"DisabledCollider",
                  [](SceneObject& o) {
                      box(o);
                      o.get_component<BoxCollider>()->set_enabled(false);
                  },
                  false},
        FloorCase{"InactiveParent",
                  [](SceneObject& o) {
                      // The collider sits on a child that is itself left active. Only the inactive
                      // parent rules it out, so the parent's state has to be taken into account.
                      SceneObject& child = o.scene().create_object("Slab", &o);
                      box(child);
                      o.set_active(false);
                  },
                  false},
        FloorCase{"PlaneMesh",
                  [](SceneObject& o) {
                      // A plane has no thickness, so the object moves up to put the surface itself
                      // at y = 0. The next two cases do the same.
                      o.set_position({0.0f, 0.0f, 0.0f});
                      o.add_component<MeshCollider>().primitive = "Plane";
                  },
                  true},
        FloorCase{"TriangleMesh",
                  [](SceneObject& o) {
                      o.set_position({0.0f, 0.0f, 0.0f});
                      auto& mesh = o.add_component<MeshCollider>();
                      mesh.vertices = {{-6, 0, -6}, {-6, 0, 6}, {6, 0, 6}, {6, 0, -6}};
                      // Two triangles over four corners, wound so that their normals point up: for
                      // 0, 1, 2 the edges (0, 0, 12) and (12, 0, 12) have a cross product along
                      // +y.
                      mesh.indices = {0, 1, 2, 0, 2, 3};
                  },
                  true},
        FloorCase{"Surface",
                  [](SceneObject& o) {
                      o.set_position({0.0f, 0.0f, 0.0f});
                      o.add_component<NavMeshSurface>().size = {12.0f, 12.0f};
                  },
                  true},
        FloorCase{"LargeSphere",
                  [](SceneObject& o) {
                      // With a radius of 6 the top touches y = 0. The surface is 0.17 m lower
                      // under the walker and 0.71 m lower at the destination, where it slopes by
                      // about 28 degrees.
                      o.set_position({0.0f, -6.0f, 0.0f});
                      o.add_component<SphereCollider>().radius = 6.0f;
                  },
                  true}),
    [](const testing::TestParamInfo<FloorCase>& info) { return std::string(info.param.name); });

TEST_F(NavSceneFixture, AWallStandsInTheWayOfThePathAcrossTheFloor) {
    build_wall_level();
    add_agent("Walker", {-10.0f, 0.0f, -5.0f});  // a scene gets its mesh for its agents
    start();
    ASSERT_NE(navigation().mesh(), nullptr);
    // The straight way is 10 m long and crosses the wall, so the path can only be complete by
    // going round.
    const NavPath path = navigation().mesh()->find_path({-10, 0, -5}, {-10, 0, 5});
    ASSERT_EQ(path.status, NavPath::Status::Complete);
    float length = 0.0f;
    for (std::size_t i = 1; i < path.points.size(); ++i) {
        length += glm::distance(path.points[i - 1], path.points[i]);
    }
    // Both legs have to cross from x = -10 to the wall's end, at least kWallMaxX + 10 each, before
    // counting any distance in z.
    EXPECT_GT(length, 2.0f * (kWallMaxX + 10.0f));
}

// `logged` must appear somewhere in the log, because the agent's own answers do not tell why there
// is no mesh.
struct NoMeshCase {
    const char* name;
    std::function<void(Scene&)> make;
    const char* logged;
};

class NavNoMeshTest : public NavSceneFixture, public testing::WithParamInterface<NoMeshCase> {};

TEST_P(NavNoMeshTest, AgentsReportOffTheMeshAndNothingBreaks) {
    GetParam().make(*scene_);
    NavMeshAgent& agent = add_agent("Walker", {0.0f, 0.0f, 0.0f});
    start();
    EXPECT_EQ(navigation().mesh(), nullptr);
    EXPECT_FALSE(agent.is_on_nav_mesh());
    EXPECT_FALSE(agent.set_destination({3.0f, 0.0f, 3.0f}));
    EXPECT_FALSE(agent.warp({3.0f, 0.0f, 3.0f}));
    // Infinity, not 0, so code that waits for a small remaining distance does not take a missing
    // mesh for an arrival.
    EXPECT_EQ(agent.remaining_distance(), std::numeric_limits<float>::infinity());
    EXPECT_EQ(agent.next_position(), glm::vec3(0.0f));
    // Frames have to run normally although the agent has nothing to walk on.
    step_frames(10);
    // This agent joins a scene that is already running, a different way in from the one added
    // before start().
    NavMeshAgent& late = add_agent("Late", {1.0f, 0.0f, 1.0f});
    EXPECT_FALSE(late.is_on_nav_mesh());

    std::string lines;
    // The lines are joined because the expected one need not be the last. The fixture clears the
    // record when it is constructed, so they all come from this test.
    for (const log::Line& line : log::drain_recorded()) {
        lines += line.text + "\n";
    }
    EXPECT_THAT(lines, HasSubstr(GetParam().logged));
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, NavNoMeshTest,
    testing::Values(NoMeshCase{"Empty", [](Scene&) {}, "scene 'nav' has no walkable geometry"},
                    NoMeshCase{
                        "OnlyAWall",
                        [](Scene& scene) {
                            // A standing quad: triangles, but nothing to walk on.
                            scene.create_object("Sign").add_component<MeshCollider>().primitive =
                                "Quad";
                        },
                        "scene 'nav' runs without a nav mesh"}),
    [](const testing::TestParamInfo<NoMeshCase>& info) { return std::string(info.param.name); });

TEST_F(NavSceneFixture, RunnerQueryReadsTheAgent) {
    build_wall_level();
    NavMeshAgent& agent = add_agent("Walker", {-15.0f, 0.0f, -10.0f});
    // An object without an agent for the failing query, placed 5 m to the side of the walker's
    // line at z = -10.
    add_box("Crate", {0.0f, 0.5f, -15.0f}, glm::vec3(1.0f));
    start();
    ASSERT_TRUE(agent.set_destination({15.0f, 0.0f, -10.0f}));

    Input input;
    MemoryStore store;
    std::ostringstream out;
    SimRunner runner(engine_, input, store, out);
    // Both queries come at 1.0 s, when the walker has reached full speed but is still far from its
    // goal.
    ASSERT_EQ(runner.run(nlohmann::json::parse(R"({"dt": 0.0166667, "until": 1.0, "actions": [
        {"at": 1.0, "do": "query", "get": [{"agent": "Walker"}]},
        {"at": 1.0, "do": "query", "get": [{"agent": "Crate"}]}
    ]})")),
              2);
    std::istringstream in(out.str());
    std::string first;
    // The walker's query comes first, so its answer is on the first line. The check for the
    // crate's error below searches the whole output instead.
    std::getline(in, first);
    const nlohmann::json value = nlohmann::json::parse(first)["results"][0]["value"];
    EXPECT_EQ(value["on_mesh"], true);
    EXPECT_NEAR(value["destination"][0].get<float>(), 15.0f, 0.01f);
    // The run ends at the time of the query, so the agent can still be compared with the answer.
    // The way is straight along x, which makes the remaining path simply 15 - x.
    EXPECT_NEAR(value["remaining_distance"].get<float>(), 15.0f - agent.next_position().x, 0.1f);
    EXPECT_NEAR(value["velocity"][0].get<float>(), 3.5f, 0.1f);
    EXPECT_THAT(out.str(), HasSubstr("has no NavMeshAgent"));
}

}  // namespace
}  // namespace triform::nav::test
