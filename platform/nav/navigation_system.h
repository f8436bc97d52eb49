#pragma once
// The scene's navigation: builds the nav mesh from the scene's static walkable geometry when
// the scene starts, keeps every active NavMeshAgent in one crowd, advances the crowd in
// scaled time after the frame calls and writes positions and facings back to the objects.
// A scene without walkable geometry runs without a mesh: its agents report off-mesh.
#include <memory>
#include <vector>

#include "platform/core/debug_lines.h"
#include "platform/core/object_ref.h"
#include "platform/core/scene_system.h"
#include "platform/nav/nav_crowd.h"
#include "platform/nav/nav_mesh.h"

namespace triform {

class Scene;
class NavMeshAgent;

class NavigationSystem : public SceneSystem, public DebugLineProvider {
  public:
    explicit NavigationSystem(Scene& scene, const nav::NavMeshConfig& mesh_config = {},
                              const nav::CrowdConfig& crowd_config = {.max_agents = 512});

    void on_scene_started() override;
    void after_frame(float delta_seconds) override;
    // The navigation mesh's polygon edges (blue) and agents' paths to their destinations.
    void debug_lines(std::vector<DebugLine>& out) override;

    // Null until the scene has started, and when no mesh could be built.
    const nav::NavMesh* mesh() const { return mesh_.get(); }
    nav::NavCrowd* crowd() const { return crowd_.get(); }
    int agent_count() const { return static_cast<int>(agents_.size()); }

    // Called by agents as they become active and enabled, and as they stop being so.
    void join(NavMeshAgent& agent);
    void leave(NavMeshAgent& agent);
    // Puts the agent back into the crowd at its crowd position with its current settings.
    void rejoin(NavMeshAgent& agent);

  private:
    void add_to_crowd(NavMeshAgent& agent, const glm::vec3& position);
    void follow_game_code_moves(NavMeshAgent& agent);
    // Slows the agent so it comes to rest at its stopping distance rather than overshooting.
    void brake_for_arrival(NavMeshAgent& agent);
    void write_back(NavMeshAgent& agent);

    Scene& scene_;
    nav::NavMeshConfig mesh_config_;
    nav::CrowdConfig crowd_config_;
    std::shared_ptr<nav::NavMesh> mesh_;
    std::unique_ptr<nav::NavCrowd> crowd_;
    std::vector<Ref<NavMeshAgent>> agents_;  // active and enabled, in the order they joined
};

}  // namespace triform
