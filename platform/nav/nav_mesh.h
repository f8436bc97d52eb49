#pragma once
// A walkable surface built from static level geometry, and the queries scripts ask of it.
// y is up. The mesh is one solid tile; rebuild it when the static geometry changes.
#include "platform/nav/nav_geometry.h"

#include <glm/vec3.hpp>

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;

namespace triform::nav {

// Sizes are in world units, angles in degrees.
struct NavMeshConfig {
    float cell_size = 0.3f;    // horizontal voxel size; smaller is finer and slower
    float cell_height = 0.2f;  // vertical voxel size
    float agent_height = 2.0f;
    float agent_radius = 0.5f;  // walls are kept this far from the walkable edge
    float agent_max_climb = 0.9f;
    float agent_max_slope_degrees = 45.0f;
    int region_min_size = 8;     // cells; smaller isolated islands are dropped
    int region_merge_size = 20;  // cells; regions smaller than this merge into neighbours
    float edge_max_length = 12.0f;
    float edge_max_error = 1.3f;
    float detail_sample_distance = 6.0f;   // in cells; below 0.9 turns detail sampling off
    float detail_sample_max_error = 1.0f;  // in cell heights
    int query_max_nodes = 4096;            // search budget of path queries on this mesh
};

enum class NavBuildError {
    EmptyGeometry,
    InvalidGeometry,
    InvalidConfig,
    NoWalkableSurface,
    BuildFailed,
};

struct NavPath {
    enum class Status { Complete, Partial, NoPath };
    Status status = Status::NoPath;
    // Corner points from start to end; for a partial path it ends at the reachable point
    // closest to the requested end.
    std::vector<glm::vec3> points;
};

class NavMesh;

// Either a built mesh or why it could not be built.
struct NavMeshBuildResult {
    std::shared_ptr<NavMesh> mesh;
    NavBuildError error = NavBuildError::BuildFailed;
    std::string message;

    bool ok() const { return mesh != nullptr; }
};

class NavMesh {
  public:
    // Never throws: bad input and Recast failures come back as an error with a message
    // (also logged) that names the offending field, triangle or build stage.
    static NavMeshBuildResult build(const NavGeometry& geometry, const NavMeshConfig& config = {});
    // A mesh from the Detour tile data that detour_data() gave out (a baked mesh). Data that
    // Detour does not accept comes back as BuildFailed with the reason.
    static NavMeshBuildResult from_detour_data(std::span<const unsigned char> data,
                                               const NavMeshConfig& config = {});

    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Closest point on the mesh inside the box `point ± search_half_extents`.
    std::optional<glm::vec3> nearest_point(const glm::vec3& point,
                                           const glm::vec3& search_half_extents) const;
    // True when the mesh passes within `tolerance` of `point`.
    bool is_on_mesh(const glm::vec3& point, float tolerance) const;
    // Both ends are snapped to the mesh within `search_half_extents`; NoPath when either is off.
    NavPath find_path(const glm::vec3& start, const glm::vec3& end,
                      const glm::vec3& search_half_extents = {1.0f, 2.0f, 1.0f}) const;

    const NavMeshConfig& config() const { return config_; }
    // The box of the voxelised walkable area; the top includes the agent height above it.
    glm::vec3 bounds_min() const { return bounds_min_; }
    glm::vec3 bounds_max() const { return bounds_max_; }
    int polygon_count() const { return polygon_count_; }

    // For the crowd, which drives Detour directly.
    dtNavMesh* detour_mesh() const { return mesh_; }
    // The mesh's one tile as Detour's binary data, for baking.
    std::span<const unsigned char> detour_data() const;

  private:
    NavMesh() = default;
    // Takes `data` (allocated with dtAlloc) whatever the outcome.
    static NavMeshBuildResult adopt(unsigned char* data, int data_size,
                                    const NavMeshConfig& config);

    NavMeshConfig config_;
    dtNavMesh* mesh_ = nullptr;
    // Queries keep scratch state; one mesh is used from one thread.
    dtNavMeshQuery* query_ = nullptr;
    glm::vec3 bounds_min_{0.0f};
    glm::vec3 bounds_max_{0.0f};
    int polygon_count_ = 0;
};

// Walkable polygons carry this flag; the default query filter includes it.
inline constexpr unsigned short kWalkablePolyFlag = 0x01;

const char* to_string(NavBuildError error);

}  // namespace triform::nav
