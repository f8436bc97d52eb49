#pragma once
// Agents that walk a NavMesh together: each one follows its own path, steers around the
// others and is kept on the mesh. Agents are named by AgentId handles, positions are plain
// world vectors (y up), and time advances only through update(dt), so it runs in simulated
// time like the rest of the game.
#include "platform/nav/nav_mesh.h"

#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>

class dtCrowd;
struct dtCrowdAgent;

namespace triform::nav {

// 0 never names an agent, so a default AgentId is "no agent".
struct AgentId {
    std::uint32_t value = 0;

    bool valid() const { return value != 0; }
    friend bool operator==(AgentId, AgentId) = default;
};

struct AgentParams {
    float radius = 0.5f;
    float height = 2.0f;
    float speed = 3.5f;                    // top speed, units per second
    float acceleration = 8.0f;             // units per second squared
    float angular_speed_degrees = 120.0f;  // how fast the facing turns toward the velocity
    float stopping_distance = 0.1f;        // within this path distance the agent has arrived
    float facing_yaw_degrees = 0.0f;       // initial facing; 0 looks along +z, 90 along +x
    bool avoid_other_agents = true;        // steer around and keep apart from neighbours
};

struct CrowdConfig {
    int max_agents = 256;
    float max_agent_radius = 2.0f;
    // How far positions and destinations may be from the mesh and still snap onto it.
    glm::vec3 snap_half_extents{1.0f, 2.0f, 1.0f};
};

enum class PathStatus {
    None,      // no destination: never set, or stopped
    Pending,   // the path is still being searched
    Complete,  // the path reaches the destination
    Partial,   // the destination is unreachable; the path ends at the closest reachable point
    Failed,    // no path could be found
};

class NavCrowd {
  public:
    // Null (and an error logged) when the config is out of range or Detour cannot set up.
    static std::unique_ptr<NavCrowd> create(std::shared_ptr<NavMesh> mesh,
                                            const CrowdConfig& config = {});
    ~NavCrowd();
    NavCrowd(const NavCrowd&) = delete;
    NavCrowd& operator=(const NavCrowd&) = delete;

    // Places the agent at the nearest point on the mesh. Returns an invalid id (and logs which
    // field or position was wrong) for bad params, an off-mesh position or a full crowd.
    AgentId add_agent(const glm::vec3& position, const AgentParams& params = {});
    bool remove_agent(AgentId id);
    bool contains(AgentId id) const;
    int agent_count() const { return static_cast<int>(agents_.size()); }
    int max_agents() const { return config_.max_agents; }

    // Snaps the target to the mesh; false (and nothing changes) when it is off the mesh.
    bool set_destination(AgentId id, const glm::vec3& target);
    // Drops the destination; the agent brakes at its acceleration.
    bool stop(AgentId id);
    // Teleports onto the mesh with zero velocity, dropping the current path. An agent with a
    // destination plans again from the new point; call stop() first to make it stand.
    bool warp(AgentId id, const glm::vec3& position);
    bool set_speed(AgentId id, float speed);
    bool set_angular_speed(AgentId id, float degrees_per_second);
    bool set_facing(AgentId id, float yaw_degrees);

    // Unknown ids read as zero / empty; check contains() when that matters.
    glm::vec3 position(AgentId id) const;
    glm::vec3 velocity(AgentId id) const;
    float facing_yaw_degrees(AgentId id) const;
    glm::vec3 facing_direction(AgentId id) const;
    std::optional<glm::vec3> destination(AgentId id) const;
    AgentParams params(AgentId id) const;
    PathStatus path_status(AgentId id) const;
    // Distance along the path to its end: 0 without a destination, infinite while the path is
    // pending or failed.
    float remaining_distance(AgentId id) const;
    bool has_reached_destination(AgentId id) const;

    // Advances every agent by dt seconds of simulated time.
    void update(float dt);

    const NavMesh& mesh() const { return *mesh_; }

  private:
    struct Agent {
        int crowd_index = -1;
        AgentParams params;
        float facing_yaw = 0.0f;
        std::optional<glm::vec3> destination;
    };

    NavCrowd(std::shared_ptr<NavMesh> mesh, const CrowdConfig& config);
    const Agent* find(AgentId id) const;
    Agent* find_for_change(AgentId id, const char* action);
    const dtCrowdAgent& detour_agent(const Agent& agent) const;
    std::optional<std::pair<unsigned int, glm::vec3>> snap(const glm::vec3& point) const;
    void apply_params(const Agent& agent);

    std::shared_ptr<NavMesh> mesh_;
    CrowdConfig config_;
    dtCrowd* crowd_ = nullptr;
    std::unordered_map<std::uint32_t, Agent> agents_;
    std::uint32_t next_id_ = 1;
};

const char* to_string(PathStatus status);

}  // namespace triform::nav
