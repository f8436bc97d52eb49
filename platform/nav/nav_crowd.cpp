/*
 * Runs a group of moving agents on one nav mesh by wrapping a Detour crowd. AgentId values map to
 * Detour slots in agents_, which also holds what Detour does not track here: the facing and the
 * stored destination. Setters check their input and pass steering changes on to Detour. Path
 * searches and movement then happen inside update(), so a new destination shows its result only
 * after later updates. The const getters read Detour's live agent state or the stored entry.
 */
#include "platform/nav/nav_crowd.h"

#include "platform/core/log.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <string>

namespace triform::nav {
namespace {

// Below this horizontal speed the velocity direction is noise, so facing holds still.
constexpr float kMinTurningSpeed = 0.05f;

// The range checks further down cannot catch NaN by themselves, because each comparison with NaN
// is false. Infinity is turned away here too.
bool finite(const glm::vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Wraps an angle in degrees into [-180, 180).
float wrap_degrees(float degrees) {
    // std::fmod keeps the sign of its first argument, so negative results are lifted by a full
    // turn. For -190: fmod(-10, 360) is -10, plus 360 is 350, minus 180 gives 170. An input of 180
    // comes out as -180.
    float wrapped = std::fmod(degrees + 180.0f, 360.0f);
    if (wrapped < 0.0f) {
        wrapped += 360.0f;
    }
    return wrapped - 180.0f;
}

// Returns the message for the first bad field, or an empty string when all of them pass. The
// radius is capped by the crowd's max_agent_radius because Detour sizes its neighbour grid from
// that value once, at init.
std::string invalid_params_field(const AgentParams& p, float max_radius) {
    if (!std::isfinite(p.radius) || p.radius <= 0.0f || p.radius > max_radius) {
        return fmt::format("radius {} must be in (0, {}]", p.radius, max_radius);
    }
    if (!std::isfinite(p.height) || p.height <= 0.0f) {
        return fmt::format("height {} must be > 0", p.height);
    }
    if (!std::isfinite(p.speed) || p.speed < 0.0f) {
        return fmt::format("speed {} must be >= 0", p.speed);
    }
    if (!std::isfinite(p.acceleration) || p.acceleration <= 0.0f) {
        return fmt::format("acceleration {} must be > 0", p.acceleration);
    }
    if (!std::isfinite(p.angular_speed_degrees) || p.angular_speed_degrees < 0.0f) {
        return fmt::format("angular_speed_degrees {} must be >= 0", p.angular_speed_degrees);
    }
    if (!std::isfinite(p.stopping_distance) || p.stopping_distance < 0.0f) {
        return fmt::format("stopping_distance {} must be >= 0", p.stopping_distance);
    }
    if (!std::isfinite(p.facing_yaw_degrees)) {
        return "facing_yaw_degrees must be finite";
    }
    return {};
}

// Builds the full Detour parameter set from ours. A radius of 0.5 gives a neighbour query range of
// 6 and a path optimization range of 15. Turning avoidance off clears both the separation weight
// and the two flags, so the agent ignores its neighbours when steering but still follows its path.
dtCrowdAgentParams detour_params(const AgentParams& p) {
    dtCrowdAgentParams d{};
    d.radius = p.radius;
    d.height = p.height;
    d.maxSpeed = p.speed;
    d.maxAcceleration = p.acceleration;
    // Detour's suggested ranges: look a dozen radii around for neighbours and walls.
    d.collisionQueryRange = p.radius * 12.0f;
    d.pathOptimizationRange = p.radius * 30.0f;
    d.separationWeight = p.avoid_other_agents ? 2.0f : 0.0f;
    d.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;
    if (p.avoid_other_agents) {
        d.updateFlags |= DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    }
    d.obstacleAvoidanceType = 0;
    // Filter 0 is also the one snap() searches with, so points are snapped under the same polygon
    // rules that the agent's path search uses.
    d.queryFilterType = 0;
    return d;
}

// Zero desired velocity: a bare target reset would keep the last steering velocity.
void brake(dtCrowd& crowd, int index) {
    const float zero[3] = {0.0f, 0.0f, 0.0f};
    crowd.requestMoveVelocity(index, zero);
}

}  // namespace

const char* to_string(PathStatus status) {
    switch (status) {
        case PathStatus::None:
            return "none";
        case PathStatus::Pending:
            return "pending";
        case PathStatus::Complete:
            return "complete";
        case PathStatus::Partial:
            return "partial";
        case PathStatus::Failed:
            return "failed";
    }
    // Reached only by a value outside the enum, since each enumerator returns above.
    return "unknown";
}

// Checks the config before anything is allocated, then sets up Detour. The crowd shares ownership
// of the mesh, because Detour keeps a raw pointer to it for as long as the crowd lives.
std::unique_ptr<NavCrowd> NavCrowd::create(std::shared_ptr<NavMesh> mesh,
                                           const CrowdConfig& config) {
    if (!mesh) {
        log::error("nav crowd: no nav mesh given");
        return nullptr;
    }
    // Detour's neighbour grid stores agent indices in 16 bits.
    if (config.max_agents < 1 || config.max_agents > 65535) {
        log::error("nav crowd: max_agents {} must be in [1, 65535]", config.max_agents);
        return nullptr;
    }
    if (!std::isfinite(config.max_agent_radius) || config.max_agent_radius <= 0.0f) {
        log::error("nav crowd: max_agent_radius {} must be > 0", config.max_agent_radius);
        return nullptr;
    }
    if (!finite(config.snap_half_extents) || config.snap_half_extents.x < 0.0f ||
        config.snap_half_extents.y < 0.0f || config.snap_half_extents.z < 0.0f) {
        log::error("nav crowd: snap_half_extents must be finite and >= 0");
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it. From here on the unique_ptr
    // cleans up: if init fails, the destructor frees the Detour crowd.
    std::unique_ptr<NavCrowd> crowd(new NavCrowd(std::move(mesh), config));
    if (!crowd->crowd_ || !crowd->crowd_->init(config.max_agents, config.max_agent_radius,
                                               crowd->mesh_->detour_mesh())) {
        log::error("nav crowd: Detour could not set up a crowd of {} agents", config.max_agents);
        return nullptr;
    }
    return crowd;
}

NavCrowd::NavCrowd(std::shared_ptr<NavMesh> mesh, const CrowdConfig& config)
    : mesh_(std::move(mesh)), config_(config), crowd_(dtAllocCrowd()) {}

NavCrowd::~NavCrowd() {
    // The destructor body runs before the members are destroyed, so the Detour crowd is gone
    // before mesh_ lets go of the mesh it points into.
    dtFreeCrowd(crowd_);
}

const NavCrowd::Agent* NavCrowd::find(AgentId id) const {
    auto it = agents_.find(id.value);
    return it == agents_.end() ? nullptr : &it->second;
}

// The setters look agents up through this, so an unknown id is logged, while find() stays quiet
// for the getters. The action text completes the message, as in "cannot stop agent 7: no such
// agent".
NavCrowd::Agent* NavCrowd::find_for_change(AgentId id, const char* action) {
    auto it = agents_.find(id.value);
    if (it == agents_.end()) {
        log::error("nav crowd: cannot {} agent {}: no such agent", action, id.value);
        return nullptr;
    }
    return &it->second;
}

// The slot index has to belong to a live entry of agents_; add_agent and remove_agent keep the map
// and Detour's slots in step.
const dtCrowdAgent& NavCrowd::detour_agent(const Agent& agent) const {
    return *crowd_->getAgent(agent.crowd_index);
}

// Returns the polygon reference together with the point, since Detour needs both to place an agent
// or set a target. The search covers a box of snap_half_extents around the point.
std::optional<std::pair<unsigned int, glm::vec3>> NavCrowd::snap(const glm::vec3& point) const {
    if (!finite(point)) {
        return std::nullopt;
    }
    dtPolyRef ref = 0;
    glm::vec3 nearest{0.0f};
    crowd_->getNavMeshQuery()->findNearestPoly(&point.x, &config_.snap_half_extents.x,
                                               crowd_->getFilter(0), &ref, &nearest.x);
    // Detour leaves the reference at 0 when no polygon lies within the box, so this check covers
    // the off-mesh case.
    if (ref == 0) {
        return std::nullopt;
    }
    return std::make_pair(ref, nearest);
}

// Detour takes the whole parameter block at once, so callers change agent.params first and the
// block is rebuilt from it.
void NavCrowd::apply_params(const Agent& agent) {
    const dtCrowdAgentParams params = detour_params(agent.params);
    crowd_->updateAgentParameters(agent.crowd_index, &params);
}

// All checks run before Detour is touched, so a rejected call takes no slot and uses up no id. The
// agent starts without a destination and standing still.
AgentId NavCrowd::add_agent(const glm::vec3& position, const AgentParams& params) {
    if (std::string field = invalid_params_field(params, config_.max_agent_radius);
        !field.empty()) {
        log::error("nav crowd: cannot add agent: {}", field);
        return {};
    }
    auto snapped = snap(position);
    if (!snapped) {
        log::error("nav crowd: cannot add agent at ({}, {}, {}): no nav mesh within ({}, {}, {})",
                   position.x, position.y, position.z, config_.snap_half_extents.x,
                   config_.snap_half_extents.y, config_.snap_half_extents.z);
        return {};
    }
    const dtCrowdAgentParams detour = detour_params(params);
    const int index = crowd_->addAgent(&snapped->second.x, &detour);
    if (index < 0) {
        log::error("nav crowd: cannot add agent: all {} slots are in use", config_.max_agents);
        return {};
    }
    brake(*crowd_, index);

    // Ids are separate from Detour slots. A slot is reused after a removal while ids count up, so
    // an old id does not start naming the slot's next agent until the counter wraps.
    AgentId id{next_id_++};
    if (next_id_ == 0) {
        next_id_ = 1;  // 0 stays reserved for "no agent"
    }
    Agent& agent = agents_[id.value];
    agent.crowd_index = index;
    agent.params = params;
    agent.facing_yaw = wrap_degrees(params.facing_yaw_degrees);
    return id;
}

bool NavCrowd::remove_agent(AgentId id) {
    auto it = agents_.find(id.value);
    if (it == agents_.end()) {
        return false;
    }
    // The slot index is read from the map entry, so the entry can only be erased after Detour has
    // released the slot.
    crowd_->removeAgent(it->second.crowd_index);
    agents_.erase(it);
    return true;
}

bool NavCrowd::contains(AgentId id) const {
    return find(id) != nullptr;
}

bool NavCrowd::set_destination(AgentId id, const glm::vec3& target) {
    Agent* agent = find_for_change(id, "set the destination of");
    if (!agent) {
        return false;
    }
    auto snapped = snap(target);
    // If the snap or the request fails, the earlier destination and path stay in force. A
    // successful request is only queued: path_status() reports Pending until update() has found a
    // path.
    if (!snapped ||
        !crowd_->requestMoveTarget(agent->crowd_index, snapped->first, &snapped->second.x)) {
        return false;
    }
    // Keeps the snapped point rather than the raw target; warp() uses it to plan again.
    agent->destination = snapped->second;
    return true;
}

bool NavCrowd::stop(AgentId id) {
    Agent* agent = find_for_change(id, "stop");
    if (!agent) {
        return false;
    }
    brake(*crowd_, agent->crowd_index);
    agent->destination.reset();
    return true;
}

bool NavCrowd::warp(AgentId id, const glm::vec3& position) {
    Agent* agent = find_for_change(id, "warp");
    if (!agent) {
        return false;
    }
    auto snapped = snap(position);
    if (!snapped) {
        return false;
    }
    // Detour has no teleport; this puts the agent in the state a fresh add leaves it in.
    dtCrowdAgent* ag = crowd_->getEditableAgent(agent->crowd_index);
    const glm::vec3& point = snapped->second;
    ag->corridor.reset(snapped->first, &point.x);
    ag->boundary.reset();
    ag->topologyOptTime = 0.0f;
    ag->targetReplanTime = 0.0f;
    ag->nneis = 0;
    ag->ncorners = 0;
    ag->desiredSpeed = 0.0f;
    for (int i = 0; i < 3; ++i) {
        ag->npos[i] = point[i];
        ag->vel[i] = 0.0f;
        ag->dvel[i] = 0.0f;
        ag->nvel[i] = 0.0f;
    }
    // Detour steers only agents in the walking state.
    ag->state = DT_CROWDAGENT_STATE_WALKING;

    // Braking has to come before the destination is requested again, because both write Detour's
    // target and the later one wins.
    brake(*crowd_, agent->crowd_index);
    if (agent->destination) {
        // Only the point was stored, so it is snapped again to get a polygon reference. If that
        // finds nothing, the destination is dropped so that destination() does not report a goal
        // the agent is no longer heading for.
        auto target = snap(*agent->destination);
        if (target) {
            crowd_->requestMoveTarget(agent->crowd_index, target->first, &target->second.x);
        } else {
            agent->destination.reset();
        }
    }
    return true;
}

bool NavCrowd::set_speed(AgentId id, float speed) {
    Agent* agent = find_for_change(id, "set the speed of");
    if (!agent) {
        return false;
    }
    if (!std::isfinite(speed) || speed < 0.0f) {
        log::error("nav crowd: agent {} speed {} must be >= 0", id.value, speed);
        return false;
    }
    // Stored before apply_params, which reads the whole stored set. A speed of 0 is allowed and
    // holds the agent in place without dropping its destination.
    agent->params.speed = speed;
    apply_params(*agent);
    return true;
}

bool NavCrowd::set_angular_speed(AgentId id, float degrees_per_second) {
    Agent* agent = find_for_change(id, "set the angular speed of");
    if (!agent) {
        return false;
    }
    if (!std::isfinite(degrees_per_second) || degrees_per_second < 0.0f) {
        log::error("nav crowd: agent {} angular speed {} must be >= 0", id.value,
                   degrees_per_second);
        return false;
    }
    // Detour is not told, because turning is done in update() from this stored value.
    agent->params.angular_speed_degrees = degrees_per_second;
    return true;
}

bool NavCrowd::set_facing(AgentId id, float yaw_degrees) {
    Agent* agent = find_for_change(id, "set the facing of");
    if (!agent) {
        return false;
    }
    if (!std::isfinite(yaw_degrees)) {
        log::error("nav crowd: agent {} facing must be finite", id.value);
        return false;
    }
    // Sets the current facing only; params() keeps reporting the initial yaw given to add_agent.
    // Once the agent moves, update() turns it toward its velocity again.
    agent->facing_yaw = wrap_degrees(yaw_degrees);
    return true;
}

glm::vec3 NavCrowd::position(AgentId id) const {
    const Agent* agent = find(id);
    if (!agent) {
        return glm::vec3(0.0f);
    }
    const float* p = detour_agent(*agent).npos;
    return {p[0], p[1], p[2]};
}

glm::vec3 NavCrowd::velocity(AgentId id) const {
    const Agent* agent = find(id);
    if (!agent) {
        return glm::vec3(0.0f);
    }
    const float* v = detour_agent(*agent).vel;
    return {v[0], v[1], v[2]};
}

float NavCrowd::facing_yaw_degrees(AgentId id) const {
    const Agent* agent = find(id);
    return agent ? agent->facing_yaw : 0.0f;
}

glm::vec3 NavCrowd::facing_direction(AgentId id) const {
    const float yaw = glm::radians(facing_yaw_degrees(id));
    // Sine goes to x and cosine to z, the inverse of the atan2 in update(): yaw 0 gives (0, 0, 1)
    // and yaw 90 gives (1, 0, 0). An unknown id reads as yaw 0, so it yields +z rather than a zero
    // vector.
    return {std::sin(yaw), 0.0f, std::cos(yaw)};
}

std::optional<glm::vec3> NavCrowd::destination(AgentId id) const {
    const Agent* agent = find(id);
    return agent ? agent->destination : std::nullopt;
}

AgentParams NavCrowd::params(AgentId id) const {
    const Agent* agent = find(id);
    return agent ? agent->params : AgentParams{};
}

// Derived from Detour's target state on each call instead of being stored, so it cannot drift from
// what the crowd is doing.
PathStatus NavCrowd::path_status(AgentId id) const {
    const Agent* agent = find(id);
    if (!agent) {
        return PathStatus::None;
    }
    const dtCrowdAgent& ag = detour_agent(*agent);
    switch (ag.targetState) {
        case DT_CROWDAGENT_TARGET_REQUESTING:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE:
        case DT_CROWDAGENT_TARGET_WAITING_FOR_PATH:
            return PathStatus::Pending;
        case DT_CROWDAGENT_TARGET_FAILED:
            return PathStatus::Failed;
        case DT_CROWDAGENT_TARGET_VALID:
            // When the target cannot be reached, Detour still reports a valid target but the
            // corridor stops at another polygon. Comparing the last corridor polygon with the
            // requested one tells the two cases apart.
            return ag.corridor.getLastPoly() == ag.targetRef ? PathStatus::Complete
                                                             : PathStatus::Partial;
        // Covers both no target and the velocity target that brake() sets.
        default:
            return PathStatus::None;
    }
}

float NavCrowd::remaining_distance(AgentId id) const {
    const PathStatus status = path_status(id);
    if (status == PathStatus::None) {
        return 0.0f;
    }
    if (status == PathStatus::Pending || status == PathStatus::Failed) {
        return std::numeric_limits<float>::infinity();
    }
    // The lookup cannot return null here, because path_status() gives None for an unknown id and
    // that case has already returned.
    const dtPathCorridor& corridor = detour_agent(*find(id)).corridor;
    constexpr int kMaxCorners = 256;
    std::array<glm::vec3, kMaxCorners> corners;
    int corner_count = 0;
    crowd_->getNavMeshQuery()->findStraightPath(
        corridor.getPos(), corridor.getTarget(), corridor.getPath(), corridor.getPathCount(),
        &corners[0].x, nullptr, nullptr, &corner_count, kMaxCorners);
    const glm::vec3 start{corridor.getPos()[0], corridor.getPos()[1], corridor.getPos()[2]};
    const glm::vec3 end{corridor.getTarget()[0], corridor.getTarget()[1], corridor.getTarget()[2]};
    // The count starts at 0, so a query that yields no corners falls back to the straight
    // distance.
    if (corner_count == 0) {
        return glm::distance(start, end);
    }
    // Sums the legs between corners. Corners (0,0,0), (3,0,0) and (3,0,4) with the end at the last
    // one give 3 + 4 + 0 = 7.
    float distance = 0.0f;
    for (int i = 1; i < corner_count; ++i) {
        distance += glm::distance(corners[static_cast<std::size_t>(i - 1)],
                                  corners[static_cast<std::size_t>(i)]);
    }
    // A path with more corners than the buffer: the rest counts as a straight line.
    distance += glm::distance(corners[static_cast<std::size_t>(corner_count - 1)], end);
    return distance;
}

bool NavCrowd::has_reached_destination(AgentId id) const {
    const Agent* agent = find(id);
    // A partial path never counts as arrival, even when the agent stands at its end.
    if (!agent || path_status(id) != PathStatus::Complete) {
        return false;
    }
    // The small floor lets an agent with a stopping distance of 0 arrive, since float movement
    // rarely lands on exactly 0.
    return remaining_distance(id) <= std::max(agent->params.stopping_distance, 1e-3f);
}

void NavCrowd::update(float dt) {
    if (!std::isfinite(dt) || dt < 0.0f) {
        log::error("nav crowd: update with dt {} ignored", dt);
        return;
    }
    if (dt == 0.0f) {
        return;
    }
    // Movement comes first, so the facing below follows the velocity of this step and not the
    // previous one.
    crowd_->update(dt, nullptr);

    for (auto& [id, agent] : agents_) {
        const float* v = detour_agent(agent).vel;
        // Only x and z count, so moving up or down a slope does not affect the facing.
        if (std::hypot(v[0], v[2]) < kMinTurningSpeed) {
            continue;
        }
        const float target_yaw = glm::degrees(std::atan2(v[0], v[2]));
        // Wrapping the difference picks the shorter way round. From 170 to -170 the raw difference
        // is -340, which wraps to +20. At 120 degrees per second and dt 0.1 the turn is held to
        // 12, giving 182, stored as -178.
        const float turn = wrap_degrees(target_yaw - agent.facing_yaw);
        const float max_turn = agent.params.angular_speed_degrees * dt;
        agent.facing_yaw = wrap_degrees(agent.facing_yaw + std::clamp(turn, -max_turn, max_turn));
    }
}

}  // namespace triform::nav
