/*
 * Owns a scene's nav mesh and crowd and moves its agents once per frame. The mesh is made at scene
 * start if the scene holds an agent, otherwise at the first later join, from a matching bake file
 * or else from the static geometry. Agents enter through join(), and add_to_crowd() gives them an
 * id that is replaced whenever they are placed anew. after_frame() then carries game code's moves
 * into the crowd, steps it, sets braking speeds and writes the results to the objects.
 */
#include "platform/nav/navigation_system.h"

#include <DetourNavMesh.h>
#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/content_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/nav/nav_bake.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/scene_nav_geometry.h"

namespace triform {
namespace {

// How far an object may drift from where the system put it before that counts as game code
// moving it (float round trips through parents stay well below this).
constexpr float kMovedByGameCode = 1e-3f;
// Agents braking toward their destination keep at least this speed, so they get there.
constexpr float kSlowestApproach = 0.25f;
// An agent this close to its stopping distance has arrived.
constexpr float kArrivedWithin = 0.02f;

// Heading about the y axis, measured from +z toward +x: forward (0,0,1) gives 0 and (1,0,0) gives
// 90. The length test comes first because a near-vertical forward has almost no x/z part and its
// angle would be noise.
float yaw_degrees_of(const SceneObject& object) {
    const glm::vec3 forward = object.forward();
    if (std::hypot(forward.x, forward.z) < 1e-6f) {
        return 0.0f;  // looking straight up or down: no heading to keep
    }
    return glm::degrees(std::atan2(forward.x, forward.z));
}

}  // namespace

// Nothing is gathered or built here; that waits for on_scene_started() or a later join().
NavigationSystem::NavigationSystem(Scene& scene, const nav::NavMeshConfig& mesh_config,
                                   const nav::CrowdConfig& crowd_config)
    : scene_(scene), mesh_config_(mesh_config), crowd_config_(crowd_config) {}

const char* to_string(NavBakeState state) {
    switch (state) {
        case NavBakeState::NotNeeded:
            return "not needed";
        case NavBakeState::Fresh:
            return "fresh";
        case NavBakeState::Stale:
            return "stale";
        case NavBakeState::Missing:
            return "missing";
        case NavBakeState::NoPlace:
            return "no place";
    }
    // Reached when the value is none of the enumerators, which a cast can produce.
    return "unknown";
}

namespace {

// Counts the components on the object and, by recursion, on its children. Enabled or not makes no
// difference, so the crowd is also sized for agents that may join later.
int count_agents(const SceneObject& object) {
    int count = 0;
    for (const auto& component : object.components()) {
        count += dynamic_cast<const NavMeshAgent*>(component.get()) != nullptr ? 1 : 0;
    }
    for (std::size_t i = 0; i < object.child_count(); ++i) {
        if (const SceneObject* child = object.child(i)) {
            count += count_agents(*child);
        }
    }
    return count;
}

int count_agents(const Scene& scene) {
    int count = 0;
    for (const SceneObject* root : scene.roots()) {
        count += count_agents(*root);
    }
    return count;
}

}  // namespace

void NavigationSystem::on_scene_started() {
    started_ = true;
    // Agents that joined before the start are waiting in agents_. With no agent at all the cost of
    // a mesh is saved, and join() makes it if one turns up.
    if (!agents_.empty() || count_agents(scene_) > 0) {
        make_mesh();
    }
}

// Returns the baked mesh if it can be used, or null to make the caller build one. Each way out
// sets bake_state_, which tells a missing file from one that no longer fits.
std::shared_ptr<nav::NavMesh> NavigationSystem::load_bake(std::uint64_t key) {
    if (bake_file_.empty()) {
        bake_state_ = NavBakeState::NoPlace;
        return nullptr;
    }
    std::string error;
    std::optional<nav::NavBake> bake = nav::read_bake(bake_file_, error);
    if (!bake) {
        // An empty error means there is no file to read, which is normal for an unbaked scene and
        // logged as info. A file that exists but cannot be read is logged as an error.
        if (error.empty()) {
            bake_state_ = NavBakeState::Missing;
            log::info(
                "navigation: scene '{}' has no baked nav mesh ({}); building it (run "
                "`triform bake` to bake it)",
                scene_.name(), bake_file_.string());
        } else {
            bake_state_ = NavBakeState::Stale;
            log::error(
                "navigation: {}; building the nav mesh of scene '{}' instead (run "
                "`triform bake` to bake it again)",
                error, scene_.name());
        }
        return nullptr;
    }
    // The key is computed from the current geometry and mesh settings, so a change to either makes
    // the old file miss here. This is checked before Detour is handed the data.
    if (bake->key != key) {
        bake_state_ = NavBakeState::Stale;
        log::info(
            "navigation: scene '{}': the baked nav mesh {} is stale (other static geometry or "
            "build settings); rebuilding it (run `triform bake` to refresh the file)",
            scene_.name(), bake_file_.string());
        return nullptr;
    }
    nav::NavMeshBuildResult loaded = nav::NavMesh::from_detour_data(bake->data, mesh_config_);
    if (!loaded.ok()) {
        bake_state_ = NavBakeState::Stale;
        log::error(
            "navigation: {}: {}; building the nav mesh of scene '{}' instead (run "
            "`triform bake` to bake it again)",
            bake_file_.string(), loaded.message, scene_.name());
        return nullptr;
    }
    bake_state_ = NavBakeState::Fresh;
    log::info("navigation: scene '{}' uses its baked nav mesh ({} polygons)", scene_.name(),
              loaded.mesh->polygon_count());
    return std::move(loaded.mesh);
}

void NavigationSystem::make_mesh() {
    // Set before anything can fail, so that later joins do not gather and build again after a
    // failed attempt.
    mesh_attempted_ = true;
    SceneNavGeometry gathered = gather_scene_nav_geometry(scene_);
    if (gathered.geometry.indices.empty()) {
        log::info(
            "navigation: scene '{}' has no walkable geometry (no static colliders or "
            "NavMeshSurface); its {} agents stay off the nav mesh",
            scene_.name(), agents_.size());
        return;
    }
    // Without a content source bake_file_ stays empty, load_bake() reports NoPlace and the mesh is
    // built.
    if (const ContentSource* content = scene_.engine().content()) {
        bake_file_ = content->scene_companion_file(scene_.name(), ".navmesh");
    }
    const std::uint64_t key = nav::bake_key(gathered.geometry, mesh_config_);
    std::shared_ptr<nav::NavMesh> mesh = load_bake(key);
    if (!mesh) {
        nav::NavMeshBuildResult built = nav::NavMesh::build(gathered.geometry, mesh_config_);
        mesh = std::move(built.mesh);
    }
    nav::CrowdConfig crowd_config = crowd_config_;
    const int wanted = count_agents(scene_);
    // Leaves a quarter spare for agents added later: 200 agents ask for 250 places, unless the
    // configured maximum is higher. The top is 65535.
    crowd_config.max_agents = std::clamp(wanted + wanted / 4, crowd_config.max_agents, 65535);
    if (mesh) {
        crowd_ = nav::NavCrowd::create(mesh, crowd_config);
    }
    if (!crowd_) {
        log::info("navigation: scene '{}' runs without a nav mesh; its {} agents stay off it",
                  scene_.name(), agents_.size());
        return;
    }
    // Stored once the crowd exists, so mesh_ and crowd_ are set together and write_bake() has no
    // mesh to write after a failure.
    bake_key_ = key;
    mesh_ = std::move(mesh);
    for (const Ref<NavMeshAgent>& ref : agents_) {
        if (NavMeshAgent* agent = ref.get()) {
            add_to_crowd(*agent, agent->object().position());
        }
    }
}

// Saves the mesh in use, whether built or loaded, under the key it was made for, so that
// load_bake() accepts it while geometry and settings stay the same.
bool NavigationSystem::write_bake(std::string& error) const {
    if (!mesh_ || bake_file_.empty()) {
        error = fmt::format("scene '{}' has no nav mesh to bake", scene_.name());
        return false;
    }
    return nav::write_bake(bake_file_, bake_key_, mesh_->detour_data(), error);
}

// Detour fixes a crowd's size at creation, so growing means creating a larger one and moving the
// agents over. The size doubles up to the limit: 100 becomes 200, 40000 becomes 65535, and a crowd
// already at 65535 is left as it is.
void NavigationSystem::grow_crowd() {
    nav::CrowdConfig bigger = crowd_config_;
    bigger.max_agents = std::min(crowd_->max_agents() * 2, 65535);
    if (bigger.max_agents == crowd_->max_agents()) {
        return;
    }
    std::unique_ptr<nav::NavCrowd> grown = nav::NavCrowd::create(mesh_, bigger);
    if (!grown) {
        return;  // the full crowd stays; the add reports why
    }
    // Every agent moves over where it stands, facing and walking as it did.
    std::unique_ptr<nav::NavCrowd> old = std::exchange(crowd_, std::move(grown));
    log::info("navigation: scene '{}' has more agents than {}; the crowd grows to {}",
              scene_.name(), old->max_agents(), bigger.max_agents);
    for (const Ref<NavMeshAgent>& ref : agents_) {
        NavMeshAgent* agent = ref.get();
        // Agents without an id have no place in the old crowd to copy; this includes the one whose
        // add caused the growth, which add_to_crowd() places afterwards.
        if (agent == nullptr || !agent->id_.valid()) {
            continue;
        }
        // Both are read before add_to_crowd() replaces id_, since the old id belongs to the old
        // crowd.
        const glm::vec3 at = old->position(agent->id_);
        const float facing = old->facing_yaw_degrees(agent->id_);
        add_to_crowd(*agent, at);
        if (agent->id_.valid()) {
            // add_to_crowd() takes the heading from the object, which can differ from the crowd's
            // when updateRotation is off.
            crowd_->set_facing(agent->id_, facing);
        }
    }
}

void NavigationSystem::join(NavMeshAgent& agent) {
    const Ref<NavMeshAgent> ref(&agent);
    // Keeps an agent that joins again from being listed, and so updated, twice.
    if (std::find(agents_.begin(), agents_.end(), ref) == agents_.end()) {
        agents_.push_back(ref);
    }
    // Before the scene starts the agent is just listed, and on_scene_started() places it.
    if (started_ && !mesh_attempted_) {
        make_mesh();  // also places the agents that joined
        return;
    }
    if (crowd_) {
        add_to_crowd(agent, agent.object().position());
    }
}

void NavigationSystem::leave(NavMeshAgent& agent) {
    if (crowd_ && agent.id_.valid()) {
        crowd_->remove_agent(agent.id_);
    }
    // Ids are cleared with the other per-placement state, while the destination stays for a later
    // join.
    agent.id_ = {};
    agent.arrived_ = false;
    agent.written_position_.reset();
    // The agent's object may already be on its way out, so match by component, not by Ref.
    std::erase_if(agents_, [&](const Ref<NavMeshAgent>& r) {
        NavMeshAgent* live = r.get();
        // Entries whose component is already gone are dropped in the same pass.
        return live == nullptr || live == &agent;
    });
}

// Removes and adds the agent at its crowd position, not its object's, so a walker with
// updatePosition off does not jump back to its object.
void NavigationSystem::rejoin(NavMeshAgent& agent) {
    if (!crowd_ || !agent.id_.valid()) {
        return;
    }
    const glm::vec3 at = crowd_->position(agent.id_);
    const float facing = crowd_->facing_yaw_degrees(agent.id_);
    crowd_->remove_agent(agent.id_);
    agent.id_ = {};
    add_to_crowd(agent, at);
    if (agent.id_.valid()) {
        crowd_->set_facing(agent.id_, facing);
    }
}

void NavigationSystem::add_to_crowd(NavMeshAgent& agent, const glm::vec3& position) {
    // Done before the new id is asked for, because growing replaces crowd_ and hands out new ids.
    if (crowd_->agent_count() >= crowd_->max_agents()) {
        grow_crowd();
    }
    nav::AgentParams params = agent.crowd_params();
    params.facing_yaw_degrees = yaw_degrees_of(agent.object());
    agent.id_ = crowd_->add_agent(position, params);  // logs why when it cannot
    agent.arrived_ = false;
    agent.applied_speed_ = params.speed;
    // With no written position the next frame has nothing to compare, so the object's distance
    // from its snapped place is not taken for a move by game code.
    agent.written_position_.reset();
    if (!agent.id_.valid()) {
        log::error("NavMeshAgent on '{}': not placed on the nav mesh", agent.object().path());
        return;
    }
    // A new crowd agent has no target, so a kept destination is requested again; if that fails it
    // is dropped.
    if (agent.destination_ && !agent.stopped_ &&
        !crowd_->set_destination(agent.id_, *agent.destination_)) {
        agent.destination_.reset();
    }
}

void NavigationSystem::follow_game_code_moves(NavMeshAgent& agent) {
    if (!agent.update_position) {
        // Forgetting the position keeps a later switch back on from comparing the object with a
        // place it left long ago.
        agent.written_position_.reset();
        return;
    }
    const glm::vec3 now = agent.object().position();
    if (agent.written_position_ &&
        glm::distance(now, *agent.written_position_) > kMovedByGameCode) {
        // If the target is off the mesh the warp fails, and write_back() puts the object back at
        // the agent's crowd position in the same frame.
        agent.warp(now);
    }
}

// Lowers the crowd's top speed near the goal so the agent comes to rest at its stopping distance,
// and halts it there. applied_speed_ remembers what was last sent, so an unchanged speed is not
// sent again.
void NavigationSystem::brake_for_arrival(NavMeshAgent& agent) {
    nav::NavCrowd& crowd = *crowd_;
    auto cruise = [&] {
        if (agent.applied_speed_ != agent.speed_) {
            agent.applied_speed_ = agent.speed_;
            crowd.set_speed(agent.id_, agent.speed_);
        }
    };
    // Without a complete path the distance left is no measure for braking, so the agent goes at
    // full speed.
    if (agent.stopped_ || agent.arrived_ || !agent.destination_ ||
        crowd.path_status(agent.id_) != nav::PathStatus::Complete) {
        cruise();
        return;
    }
    const float stopping = agent.stopping_distance > 0.0f ? agent.stopping_distance : 0.0f;
    // The path is never shorter than the straight line, so far-off agents skip the path walk.
    const float full_braking = agent.speed_ * agent.speed_ / (2.0f * agent.acceleration_);
    const glm::vec3 at = crowd.position(agent.id_);
    const glm::vec3& to = *agent.destination_;
    if (std::hypot(to.x - at.x, to.z - at.z) > stopping + full_braking) {
        cruise();
        return;
    }
    const float remaining = crowd.remaining_distance(agent.id_);
    // With a stopping distance of 0 this is skipped: the crowd keeps the target and the agent
    // creeps up to it.
    if (stopping > 0.0f && remaining <= stopping + kArrivedWithin) {
        crowd.stop(agent.id_);
        agent.arrived_ = true;
        // Restores full speed so the next destination does not start at the braking speed.
        cruise();
        return;
    }
    // The speed from which the agent's acceleration brings it to rest at the stopping point.
    const float braking_speed =
        std::sqrt(2.0f * agent.acceleration_ * std::max(remaining - stopping, 0.0f));
    // With acceleration 8, stopping distance 1 and 1.25 left, the result is sqrt(16 * 0.25) = 2.
    // With no stopping distance and 0.001 left, sqrt(0.016) is about 0.13 and is raised to 0.25;
    // an agent whose own speed is lower keeps that speed.
    const float speed =
        std::clamp(braking_speed, std::min(agent.speed_, kSlowestApproach), agent.speed_);
    if (speed != agent.applied_speed_) {
        agent.applied_speed_ = speed;
        crowd.set_speed(agent.id_, speed);
    }
}

void NavigationSystem::write_back(NavMeshAgent& agent) {
    SceneObject& object = agent.object();
    if (agent.update_position) {
        object.set_position(crowd_->position(agent.id_));
        // Read back instead of copying the crowd's value, because a parent's transform can round
        // it; follow_game_code_moves() compares with what the object really reports.
        agent.written_position_ = object.position();
    }
    if (agent.update_rotation) {
        const float yaw = glm::radians(crowd_->facing_yaw_degrees(agent.id_));
        // The rotation is about y alone, so pitch or roll given to the object is overwritten.
        object.set_rotation(glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)));
    }
}

// The order matters. Moves by game code must reach the crowd before the step, or write_back()
// would overwrite them. Braking uses the positions after the step, so a new speed takes effect in
// the next frame.
void NavigationSystem::after_frame(float delta_seconds) {
    if (!crowd_) {
        return;
    }
    for (const Ref<NavMeshAgent>& ref : agents_) {
        if (NavMeshAgent* agent = ref.get(); agent != nullptr && agent->id_.valid()) {
            follow_game_code_moves(*agent);
        }
    }
    crowd_->update(delta_seconds);
    for (const Ref<NavMeshAgent>& ref : agents_) {
        if (NavMeshAgent* agent = ref.get(); agent != nullptr && agent->id_.valid()) {
            brake_for_arrival(*agent);
            write_back(*agent);
        }
    }
}

}  // namespace triform

namespace triform {

// Appends the outline of the mesh's polygons to `out`, without clearing it. An edge shared by two
// polygons is added twice.
void NavigationSystem::debug_lines(std::vector<DebugLine>& out) {
    if (!mesh_ || mesh_->detour_mesh() == nullptr) {
        return;
    }
    const Color edge{0.2f, 0.5f, 1.0f, 1.0f};
    const glm::vec3 lift(0.0f, 0.05f, 0.0f);  // just above the floor it lies on
    const dtNavMesh& detour = *mesh_->detour_mesh();
    for (int t = 0; t < detour.getMaxTiles(); ++t) {
        const dtMeshTile* tile = detour.getTile(t);
        // Detour's tile array has a fixed number of slots, and an unused slot has no header.
        if (tile == nullptr || tile->header == nullptr) {
            continue;
        }
        for (int p = 0; p < tile->header->polyCount; ++p) {
            const dtPoly& poly = tile->polys[p];
            for (int v = 0; v < poly.vertCount; ++v) {
                const float* a = &tile->verts[poly.verts[v] * 3];
                // Vertices are packed as three floats each, hence the factor 3. The modulo closes
                // the outline: with four corners the last edge runs from 3 to 0.
                const float* b = &tile->verts[poly.verts[(v + 1) % poly.vertCount] * 3];
                out.push_back(
                    {glm::vec3(a[0], a[1], a[2]) + lift, glm::vec3(b[0], b[1], b[2]) + lift, edge});
            }
        }
    }
}

}  // namespace triform
