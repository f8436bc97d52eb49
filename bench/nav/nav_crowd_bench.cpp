// Crowd update cost: agents walking to random destinations on a 200x200 level with
// obstacles, one update per iteration at 60 Hz.
#include "platform/core/log.h"
#include "platform/nav/nav_crowd.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace triform::nav {
namespace {

constexpr float kLevelSize = 200.0f;
constexpr float kDt = 1.0f / 60.0f;

std::shared_ptr<NavMesh> level() {
    // Built on the first call and shared by all the agent counts, so the build cost never falls
    // inside a timed loop. A failed build is kept as null too, and each run then reports the error
    // through its own check.
    static std::shared_ptr<NavMesh> mesh = [] {
        NavGeometry geometry;
        append_floor(geometry, glm::vec3(0.0f), kLevelSize, kLevelSize);
        // A few walls and blocks so paths have to bend.
        append_box(geometry, {-60.0f, 0.0f, -1.0f}, {40.0f, 3.0f, 1.0f});
        append_box(geometry, {50.0f, 0.0f, -80.0f}, {52.0f, 3.0f, 30.0f});
        append_box(geometry, {-20.0f, 0.0f, 40.0f}, {0.0f, 3.0f, 60.0f});
        append_box(geometry, {-80.0f, 0.0f, -70.0f}, {-50.0f, 3.0f, -50.0f});
        append_box(geometry, {20.0f, 0.0f, 60.0f}, {30.0f, 3.0f, 90.0f});
        NavMeshBuildResult built = NavMesh::build(geometry);
        return built.mesh;
    }();
    return mesh;
}

// Rejection sampling over -96 to 96 on x and z: points the mesh does not accept within 0.5 are
// thrown away. The caller must have a mesh with ground in that range, since nothing else ends the
// loop.
glm::vec3 random_spot(const NavMesh& mesh, std::mt19937& rng) {
    std::uniform_real_distribution<float> coordinate(-kLevelSize * 0.48f, kLevelSize * 0.48f);
    for (;;) {
        const glm::vec3 p{coordinate(rng), 0.0f, coordinate(rng)};
        if (mesh.is_on_mesh(p, 0.5f)) {
            return p;
        }
    }
}

void BM_CrowdUpdate(benchmark::State& state) {
    log::set_console_enabled(false);
    auto mesh = level();
    if (!mesh) {
        state.SkipWithError("nav mesh build failed");
        return;
    }
    const int agent_count = static_cast<int>(state.range(0));
    // The capacity equals the largest count registered below, 256. A larger `Arg` needs a larger
    // capacity here.
    auto crowd = NavCrowd::create(mesh, {.max_agents = 256});
    std::mt19937 rng(1234);
    std::vector<AgentId> agents;
    for (int i = 0; i < agent_count; ++i) {
        AgentId id = crowd->add_agent(random_spot(*mesh, rng));
        crowd->set_destination(id, random_spot(*mesh, rng));
        agents.push_back(id);
    }
    // Let the first paths settle so the loop measures steady walking.
    for (int i = 0; i < 30; ++i) {
        crowd->update(kDt);
    }

    for (auto _ : state) {
        crowd->update(kDt);
        for (AgentId id : agents) {
            // Without new destinations the agents would arrive one by one and later iterations
            // would measure a crowd standing still. The polling and the new requests count towards
            // the iteration's time.
            if (crowd->has_reached_destination(id)) {
                crowd->set_destination(id, random_spot(*mesh, rng));
            }
        }
    }
    state.counters["agents"] = static_cast<double>(agent_count);
    // Reported next to the time because path costs depend on the mesh as well as on the number of
    // agents.
    state.counters["polygons"] = static_cast<double>(mesh->polygon_count());
}
BENCHMARK(BM_CrowdUpdate)->Arg(50)->Arg(200)->Arg(256)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace triform::nav
