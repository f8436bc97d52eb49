// 200 NavMeshAgent components walking to random destinations on the crowd benchmark's level
// (colliders this time), stepped through whole engine frames at 60 Hz: the crowd update plus
// the components' bookkeeping and write-back to their objects.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_module.h"
#include "platform/nav/navigation_system.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/primitive_colliders.h"

namespace triform {
namespace {

// Edge length of the square level. The floor box below spans -100 to 100 on x and z, and
// `random_spot` derives its sampling range from this value, so the two have to change together.
constexpr float kLevelSize = 200.0f;
constexpr float kDt = 1.0f / 60.0f;

// Turns two opposite corners into a centre and a size. The corners (-60, 0, -1) and (40, 3, 1)
// become position (-10, 1.5, 0) and size (100, 3, 2).
void add_box(Scene& scene, const glm::vec3& min, const glm::vec3& max) {
    SceneObject& object = scene.create_object("Block");
    object.set_position((min + max) * 0.5f);
    object.add_component<BoxCollider>().size = max - min;
}

// Draws points at y = 0 within 96 units of the centre on each axis and keeps the first one the
// mesh accepts within 0.5. Points inside a block are redrawn. The loop has no retry limit, so a
// mesh without ground in that range would never let it return.
glm::vec3 random_spot(const nav::NavMesh& mesh, std::mt19937& rng) {
    std::uniform_real_distribution<float> coordinate(-kLevelSize * 0.48f, kLevelSize * 0.48f);
    for (;;) {
        const glm::vec3 p{coordinate(rng), 0.0f, coordinate(rng)};
        if (mesh.is_on_mesh(p, 0.5f)) {
            return p;
        }
    }
}

void BM_AgentComponentsThroughFrames(benchmark::State& state) {
    log::set_console_enabled(false);
    register_physics_types();
    register_nav_types();
    Engine engine;
    install_navigation(engine);
    auto owner = engine.make_scene("bench");
    Scene& scene = *owner;
    add_box(scene, {-100.0f, -1.0f, -100.0f}, {100.0f, 0.0f, 100.0f});
    add_box(scene, {-60.0f, 0.0f, -1.0f}, {40.0f, 3.0f, 1.0f});
    add_box(scene, {50.0f, 0.0f, -80.0f}, {52.0f, 3.0f, 30.0f});
    add_box(scene, {-20.0f, 0.0f, 40.0f}, {0.0f, 3.0f, 60.0f});
    add_box(scene, {-80.0f, 0.0f, -70.0f}, {-50.0f, 3.0f, -50.0f});
    add_box(scene, {20.0f, 0.0f, 60.0f}, {30.0f, 3.0f, 90.0f});
    // The move empties `owner`, but the `scene` reference is still used below to create the
    // walkers.
    engine.adopt_scene(std::move(owner));
    const nav::NavMesh* mesh = scene.system<NavigationSystem>()->mesh();
    if (mesh == nullptr) {
        state.SkipWithError("nav mesh build failed");
        return;
    }

    const int agent_count = static_cast<int>(state.range(0));
    // The fixed seed repeats the same sequence of starts and destinations in each run, which keeps
    // timings comparable.
    std::mt19937 rng(1234);
    std::vector<NavMeshAgent*> agents;  // the scene lives as long as this function
    for (int i = 0; i < agent_count; ++i) {
        SceneObject& object = scene.create_object("Walker");
        object.set_position(random_spot(*mesh, rng));
        NavMeshAgent& agent = object.add_component<NavMeshAgent>();
        agent.set_destination(random_spot(*mesh, rng));
        agents.push_back(&agent);
    }
    // Half a second of game time passes untimed, so the first path requests stay out of the
    // measurement.
    for (int i = 0; i < 30; ++i) {
        engine.step(kDt);
    }

    for (auto _ : state) {
        engine.step(kDt);
        for (NavMeshAgent* agent : agents) {
            // Arrived agents get a new goal at once, which keeps the load steady. This check and
            // the redraws are part of the measured time.
            if (agent->remaining_distance() < 0.1f) {
                agent->set_destination(random_spot(*mesh, rng));
            }
        }
    }
    state.counters["agents"] = static_cast<double>(agent_count);
}
BENCHMARK(BM_AgentComponentsThroughFrames)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace triform
