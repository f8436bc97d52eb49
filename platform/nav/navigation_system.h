#pragma once
// The scene's navigation: when the scene starts with a NavMeshAgent anywhere in it (active or
// not), loads the nav mesh baked beside the scene, or builds it from the scene's static
// walkable geometry when there is no bake or the bake no longer matches (and says so in the
// log); a scene without agents gets its mesh only when the first agent joins. Keeps every
// active NavMeshAgent in one crowd that grows with the scene, advances the crowd in scaled
// time after the frame calls and writes positions and facings back to the objects. A scene
// without walkable geometry runs without a mesh: its agents report off-mesh.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/debug_lines.h"
#include "platform/core/object_ref.h"
#include "platform/core/scene_system.h"
#include "platform/nav/nav_crowd.h"
#include "platform/nav/nav_mesh.h"

namespace triform {

class Scene;
class NavMeshAgent;

// How the scene's mesh relates to the bake beside the scene file.
enum class NavBakeState {
    NotNeeded,  // no mesh was wanted (no agents) or the scene has no walkable geometry
    Fresh,      // the mesh came from a bake that matches the scene
    Stale,      // a bake is there but does not match (or is damaged); the mesh was built
    Missing,    // no bake beside the scene; the mesh was built
    NoPlace,    // the scene is not one of the build's (a file given by path); it was built
};
const char* to_string(NavBakeState state);

class NavigationSystem : public SceneSystem, public DebugLineProvider {
  public:
    // The crowd starts with room for the scene's agents and at least `min_agents`, and
    // doubles when it fills up.
    explicit NavigationSystem(Scene& scene, const nav::NavMeshConfig& mesh_config = {},
                              const nav::CrowdConfig& crowd_config = {.max_agents = 64});

    void on_scene_started() override;
    void after_frame(float delta_seconds) override;
    // The navigation mesh's polygon edges (blue) and agents' paths to their destinations.
    void debug_lines(std::vector<DebugLine>& out) override;

    // Null until the scene has started, and when no mesh could be built.
    const nav::NavMesh* mesh() const { return mesh_.get(); }
    nav::NavCrowd* crowd() const { return crowd_.get(); }
    int agent_count() const { return static_cast<int>(agents_.size()); }

    NavBakeState bake_state() const { return bake_state_; }
    // The key of the geometry and settings the mesh was made from (0 without a mesh), and
    // where the scene's bake lives (empty when it has no place).
    std::uint64_t bake_key() const { return bake_key_; }
    const std::filesystem::path& bake_file() const { return bake_file_; }
    // Writes the mesh as the scene's bake. False with `error` when there is nothing to bake
    // or the file cannot be written.
    bool write_bake(std::string& error) const;

    // Called by agents as they become active and enabled, and as they stop being so.
    void join(NavMeshAgent& agent);
    void leave(NavMeshAgent& agent);
    // Puts the agent back into the crowd at its crowd position with its current settings.
    void rejoin(NavMeshAgent& agent);

  private:
    void make_mesh();
    std::shared_ptr<nav::NavMesh> load_bake(std::uint64_t key);
    void grow_crowd();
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
    bool started_ = false;
    bool mesh_attempted_ = false;
    NavBakeState bake_state_ = NavBakeState::NotNeeded;
    std::uint64_t bake_key_ = 0;
    std::filesystem::path bake_file_;
};

}  // namespace triform
