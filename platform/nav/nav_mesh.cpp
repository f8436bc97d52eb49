/*
 * Turns triangle geometry into a walkable mesh with Recast and answers nearest-point and path
 * queries on it with Detour. Building checks its input, runs the Recast stages in a fixed order,
 * packs the outcome into one Detour buffer and hands that to adopt(). Loading packed data copies
 * the bytes and joins the same adopt() step, which takes over the buffer and creates the mesh and
 * its query object. Errors go through failure(), which logs them and returns a result carrying the
 * code and text. The bytes from detour_data() are in the form that from_detour_data() takes.
 */
#include "platform/nav/nav_mesh.h"

#include "platform/core/log.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace triform::nav {
namespace {

// Remembers Recast's last error line so a failed stage can say why.
class RecastContext : public rcContext {
  public:
    // Passing true turns logging on; with it off, Recast would not call doLog and failures would
    // carry no reason.
    RecastContext() : rcContext(true) {}
    const std::string& last_error() const { return last_error_; }

  protected:
    void doLog(const rcLogCategory category, const char* message, const int length) override {
        // Warnings and progress lines are dropped, and a later error replaces an earlier one.
        if (category == RC_LOG_ERROR) {
            // The length is signed, so a negative one is clamped to 0 before the cast would turn
            // it into a huge size.
            last_error_.assign(message, static_cast<std::size_t>(std::max(length, 0)));
        }
    }

  private:
    std::string last_error_;
};

// Recast objects come from its own allocators and must go back through the matching free function.
// These deleters let unique_ptr do that on each early return in build().
struct HeightfieldDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct CompactHeightfieldDeleter {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct ContourSetDeleter {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct PolyMeshDeleter {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct PolyMeshDetailDeleter {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};

NavMeshBuildResult failure(NavBuildError error, std::string message) {
    log::error("nav mesh build: {}", message);
    NavMeshBuildResult result;
    result.error = error;
    result.message = std::move(message);
    return result;
}

// Names the first config field that Recast cannot work with, or returns empty.
std::string invalid_config_field(const NavMeshConfig& c) {
    // Testing isfinite first rejects infinity, which would pass the comparison alone.
    auto positive = [](float v) { return std::isfinite(v) && v > 0.0f; };
    if (!positive(c.cell_size))
        return "cell_size must be > 0";
    if (!positive(c.cell_height))
        return "cell_height must be > 0";
    if (!positive(c.agent_height))
        return "agent_height must be > 0";
    if (!std::isfinite(c.agent_radius) || c.agent_radius < 0.0f) {
        return "agent_radius must be >= 0";
    }
    if (!std::isfinite(c.agent_max_climb) || c.agent_max_climb < 0.0f) {
        return "agent_max_climb must be >= 0";
    }
    // Both ends are excluded: at 0 not even flat ground would pass the slope test, and at 90 a
    // vertical wall would be the limit.
    if (!std::isfinite(c.agent_max_slope_degrees) || c.agent_max_slope_degrees <= 0.0f ||
        c.agent_max_slope_degrees >= 90.0f) {
        return "agent_max_slope_degrees must be in (0, 90)";
    }
    if (c.region_min_size < 0)
        return "region_min_size must be >= 0";
    if (c.region_merge_size < 0)
        return "region_merge_size must be >= 0";
    if (!std::isfinite(c.edge_max_length) || c.edge_max_length < 0.0f) {
        return "edge_max_length must be >= 0";
    }
    if (!positive(c.edge_max_error))
        return "edge_max_error must be > 0";
    if (!std::isfinite(c.detail_sample_distance) || c.detail_sample_distance < 0.0f) {
        return "detail_sample_distance must be >= 0";
    }
    if (!std::isfinite(c.detail_sample_max_error) || c.detail_sample_max_error < 0.0f) {
        return "detail_sample_max_error must be >= 0";
    }
    // Detour numbers its search nodes with 16 bits, so a larger pool could not be addressed.
    if (c.query_max_nodes < 1 || c.query_max_nodes > 65535) {
        return "query_max_nodes must be in [1, 65535]";
    }
    return {};
}

// Returns the first problem found, or an empty string. Recast takes these arrays as raw pointers,
// so a bad index caught here would otherwise read outside the vertex array.
std::string invalid_geometry(const NavGeometry& g) {
    if (g.indices.size() % 3 != 0) {
        return fmt::format("index count {} is not a multiple of 3", g.indices.size());
    }
    // Recast counts vertices with int. Since each index must be below the vertex count, this limit
    // also makes the indices fit in int.
    if (g.vertices.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return fmt::format("too many vertices ({})", g.vertices.size());
    }
    for (std::size_t i = 0; i < g.vertices.size(); ++i) {
        const glm::vec3& v = g.vertices[i];
        if (!std::isfinite(v.x) || !std::isfinite(v.y) || !std::isfinite(v.z)) {
            return fmt::format("vertex {} is not finite", i);
        }
    }
    for (std::size_t i = 0; i < g.indices.size(); ++i) {
        if (g.indices[i] >= g.vertices.size()) {
            // Dividing the index position by 3 gives the triangle: position 7 belongs to triangle
            // 2.
            return fmt::format("triangle {} uses vertex {} but there are only {} vertices", i / 3,
                               g.indices[i], g.vertices.size());
        }
    }
    return {};
}

// Converts world units into the cell counts Recast works with. Fields not set here stay 0 from the
// initialiser, including the border size, as the mesh is built as one tile.
rcConfig recast_config(const NavMeshConfig& c, const float* bmin, const float* bmax) {
    rcConfig rc{};
    rc.cs = c.cell_size;
    rc.ch = c.cell_height;
    rc.walkableSlopeAngle = c.agent_max_slope_degrees;
    // Rounding goes against the agent, so the mesh does not promise more room than there is. With
    // cells of 0.25, a height of 1.8 becomes 8 cells, a climb of 0.9 becomes 3 and a radius of 0.6
    // becomes 3.
    rc.walkableHeight = static_cast<int>(std::ceil(c.agent_height / c.cell_height));
    rc.walkableClimb = static_cast<int>(std::floor(c.agent_max_climb / c.cell_height));
    rc.walkableRadius = static_cast<int>(std::ceil(c.agent_radius / c.cell_size));
    rc.maxEdgeLen = static_cast<int>(c.edge_max_length / c.cell_size);
    rc.maxSimplificationError = c.edge_max_error;
    // The config gives a side length in cells while Recast wants an area, so a size of 8 becomes
    // 64 cells.
    rc.minRegionArea = c.region_min_size * c.region_min_size;
    rc.mergeRegionArea = c.region_merge_size * c.region_merge_size;
    rc.maxVertsPerPoly = DT_VERTS_PER_POLYGON;
    // Values below 0.9 switch height sampling off. Otherwise the distance is a multiple of the
    // cell size: 6 with cells of 0.25 samples each 1.5 units.
    rc.detailSampleDist =
        c.detail_sample_distance < 0.9f ? 0.0f : c.cell_size * c.detail_sample_distance;
    rc.detailSampleMaxError = c.cell_height * c.detail_sample_max_error;
    rcVcopy(rc.bmin, bmin);
    rcVcopy(rc.bmax, bmax);
    // Needs the bounds and cell size set above. The resulting rc.height is the grid's extent along
    // z, not a vertical size.
    rcCalcGridSize(rc.bmin, rc.bmax, rc.cs, &rc.width, &rc.height);
    return rc;
}

}  // namespace

const char* to_string(NavBuildError error) {
    switch (error) {
        case NavBuildError::EmptyGeometry:
            return "empty geometry";
        case NavBuildError::InvalidGeometry:
            return "invalid geometry";
        case NavBuildError::InvalidConfig:
            return "invalid config";
        case NavBuildError::NoWalkableSurface:
            return "no walkable surface";
        case NavBuildError::BuildFailed:
            return "build failed";
    }
    // Reached only by a value outside the enum.
    return "unknown";
}

// Emptiness is tested first, then the config, then the geometry, and the first failure decides the
// error code. Everything after that may rely on finite vertices, whole triangles and indices in
// range.
NavMeshBuildResult NavMesh::build(const NavGeometry& geometry, const NavMeshConfig& config) {
    if (geometry.vertices.empty() || geometry.indices.empty()) {
        return failure(NavBuildError::EmptyGeometry,
                       fmt::format("geometry is empty ({} vertices, {} indices)",
                                   geometry.vertices.size(), geometry.indices.size()));
    }
    if (std::string field = invalid_config_field(config); !field.empty()) {
        return failure(NavBuildError::InvalidConfig, "config: " + field);
    }
    if (std::string problem = invalid_geometry(geometry); !problem.empty()) {
        return failure(NavBuildError::InvalidGeometry, "geometry: " + problem);
    }

    // Hands the vector to Recast as a flat float array, which relies on glm::vec3 being three
    // packed floats. The geometry must stay unchanged until rasterizing is done.
    const float* verts = &geometry.vertices[0].x;
    const int vertex_count = static_cast<int>(geometry.vertices.size());
    const int triangle_count = static_cast<int>(geometry.indices.size() / 3);
    // Recast takes signed indices; the range check above makes the conversion exact.
    std::vector<int> triangles(geometry.indices.begin(), geometry.indices.end());

    float bmin[3];
    float bmax[3];
    rcCalcBounds(verts, vertex_count, bmin, bmax);
    rcConfig rc = recast_config(config, bmin, bmax);
    // The grid size is rounded to the nearest cell, so geometry thinner than half a cell along x
    // or z gets 0 cells. A single wall lying in one x plane is an example.
    if (rc.width <= 0 || rc.height <= 0) {
        return failure(NavBuildError::NoWalkableSurface,
                       "geometry has no horizontal extent to walk on");
    }
    // Polygon vertices are stored in 16 bits of cells.
    if (rc.width > 65535 || rc.height > 65535) {
        return failure(NavBuildError::InvalidConfig,
                       fmt::format("config: cell_size {} gives a {}x{} grid, above 65535 cells",
                                   config.cell_size, rc.width, rc.height));
    }

    RecastContext ctx;
    // Captures the context by reference, so it reports the last error logged by the time a stage
    // fails. Without one, the message is just the stage name followed by "failed".
    auto stage_failed = [&ctx](const char* stage) {
        std::string why = ctx.last_error().empty() ? "" : " (" + ctx.last_error() + ")";
        return failure(NavBuildError::BuildFailed, fmt::format("{} failed{}", stage, why));
    };

    std::unique_ptr<rcHeightfield, HeightfieldDeleter> solid(rcAllocHeightfield());
    if (!solid ||
        !rcCreateHeightfield(&ctx, *solid, rc.width, rc.height, rc.bmin, rc.bmax, rc.cs, rc.ch)) {
        return stage_failed("creating the heightfield");
    }
    // Triangles start as area 0, which is not walkable, and the next call marks those within the
    // slope limit. Steep ones are still rasterized, so they block the way as obstacles.
    std::vector<unsigned char> areas(static_cast<std::size_t>(triangle_count), 0);
    rcMarkWalkableTriangles(&ctx, rc.walkableSlopeAngle, verts, vertex_count, triangles.data(),
                            triangle_count, areas.data());
    if (!rcRasterizeTriangles(&ctx, verts, vertex_count, triangles.data(), areas.data(),
                              triangle_count, *solid, rc.walkableClimb)) {
        return stage_failed("rasterizing triangles");
    }
    // The order matters. This filter makes low obstacles such as kerbs walkable again when they
    // are within climbing height, and the next two take away ledges and spans without headroom.
    // Run last, it could bring back spans they had removed.
    rcFilterLowHangingWalkableObstacles(&ctx, rc.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, rc.walkableHeight, rc.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, rc.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, CompactHeightfieldDeleter> compact(
        rcAllocCompactHeightfield());
    if (!compact ||
        !rcBuildCompactHeightfield(&ctx, rc.walkableHeight, rc.walkableClimb, *solid, *compact)) {
        return stage_failed("compacting the heightfield");
    }
    // The compact field holds all that the later stages read, so the larger heightfield is
    // released early to keep peak memory down.
    solid.reset();
    // Pulls the walkable area in from walls and edges by the agent radius, so path queries can
    // treat the agent's centre as a point.
    if (!rcErodeWalkableArea(&ctx, rc.walkableRadius, *compact)) {
        return stage_failed("eroding by the agent radius");
    }
    // Region building grows its regions from this distance field, so it has to run first.
    if (!rcBuildDistanceField(&ctx, *compact)) {
        return stage_failed("building the distance field");
    }
    // The 0 is the border size, as there are no neighbouring tiles. Isolated regions below the
    // minimum area are discarded, and those below the merge area are joined to neighbours where
    // possible.
    if (!rcBuildRegions(&ctx, *compact, 0, rc.minRegionArea, rc.mergeRegionArea)) {
        return stage_failed("building regions");
    }

    std::unique_ptr<rcContourSet, ContourSetDeleter> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *compact, rc.maxSimplificationError, rc.maxEdgeLen, *contours)) {
        return stage_failed("tracing contours");
    }
    std::unique_ptr<rcPolyMesh, PolyMeshDeleter> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, rc.maxVertsPerPoly, *polys)) {
        return stage_failed("building polygons");
    }
    // The detail mesh takes its heights from the compact field, which is why that one is kept
    // alive until here.
    std::unique_ptr<rcPolyMeshDetail, PolyMeshDetailDeleter> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *polys, *compact, rc.detailSampleDist,
                                          rc.detailSampleMaxError, *detail)) {
        return stage_failed("building the detail mesh");
    }
    // Recast does not treat an empty outcome as an error, so the case is caught here. Geometry
    // that is entirely too steep ends up this way.
    if (polys->npolys == 0) {
        return failure(
            NavBuildError::NoWalkableSurface,
            fmt::format("no walkable surface for an agent of height {} and radius {} "
                        "(slope limit {} degrees)",
                        config.agent_height, config.agent_radius, config.agent_max_slope_degrees));
    }
    // Detour refuses to pack this many vertices; checking first gives a message with the actual
    // count.
    if (polys->nverts >= 0xffff) {
        return failure(
            NavBuildError::BuildFailed,
            fmt::format("{} polygon vertices exceed the 65534 one mesh can hold", polys->nverts));
    }
    // Detour's default query filter skips polygons whose flags are 0, so without this step no
    // query would find anything.
    for (int i = 0; i < polys->npolys; ++i) {
        polys->flags[i] = polys->areas[i] == RC_WALKABLE_AREA ? kWalkablePolyFlag : 0;
    }

    // The struct only borrows pointers into polys and detail, so both must live until
    // dtCreateNavMeshData returns. Fields left at 0 mean there are no off-mesh connections.
    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    // These three are in world units, unlike the cell counts in rc.
    params.walkableHeight = config.agent_height;
    params.walkableRadius = config.agent_radius;
    params.walkableClimb = config.agent_max_climb;
    rcVcopy(params.bmin, polys->bmin);
    rcVcopy(params.bmax, polys->bmax);
    // Polygon vertices are stored in cells, so Detour needs the same cell sizes and origin to turn
    // them back into world positions.
    params.cs = rc.cs;
    params.ch = rc.ch;
    // The tree lets nearest-polygon searches skip most of the mesh instead of testing each
    // polygon.
    params.buildBvTree = true;

    unsigned char* data = nullptr;
    int data_size = 0;
    if (!dtCreateNavMeshData(&params, &data, &data_size)) {
        return failure(NavBuildError::BuildFailed, "packing the Detour mesh data failed");
    }

    // Ownership of the packed buffer passes to adopt(), on failure as well, so it must not be
    // freed here.
    NavMeshBuildResult result = adopt(data, data_size, config);
    if (result.ok()) {
        log::info("nav mesh built: {} polygons from {} triangles", polys->npolys, triangle_count);
    }
    return result;
}

// The config is checked by itself but not compared with the data. It is stored with the mesh and
// sets the size of the query's node pool.
NavMeshBuildResult NavMesh::from_detour_data(std::span<const unsigned char> data,
                                             const NavMeshConfig& config) {
    if (std::string field = invalid_config_field(config); !field.empty()) {
        return failure(NavBuildError::InvalidConfig, "config: " + field);
    }
    // The header is the first thing Detour reads, so data shorter than it is turned away before
    // any copy is made.
    if (data.size() < sizeof(dtMeshHeader) ||
        data.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        return failure(NavBuildError::BuildFailed,
                       fmt::format("Detour mesh data of {} bytes is too short", data.size()));
    }
    const int size = static_cast<int>(data.size());
    // Copied with Detour's allocator because the mesh later frees the buffer with dtFree. The
    // caller's bytes need not outlive this call.
    auto* copy = static_cast<unsigned char*>(dtAlloc(data.size(), DT_ALLOC_PERM));
    if (copy == nullptr) {
        return failure(NavBuildError::BuildFailed, "allocating the Detour mesh data failed");
    }
    std::copy(data.begin(), data.end(), copy);
    return adopt(copy, size, config);
}

// Takes ownership of the buffer on each path. Until init succeeds it is freed here by hand; after
// that the mesh owns it, so later failures just return and the NavMesh destructor cleans up.
NavMeshBuildResult NavMesh::adopt(unsigned char* data, int data_size, const NavMeshConfig& config) {
    std::shared_ptr<NavMesh> mesh(new NavMesh());
    mesh->config_ = config;
    mesh->mesh_ = dtAllocNavMesh();
    if (!mesh->mesh_) {
        dtFree(data);
        return failure(NavBuildError::BuildFailed, "allocating the Detour mesh failed");
    }
    // On success the mesh owns `data` and frees it with the tile.
    if (dtStatusFailed(mesh->mesh_->init(data, data_size, DT_TILE_FREE_DATA))) {
        dtFree(data);
        return failure(NavBuildError::BuildFailed,
                       "initialising the Detour mesh failed (data of another version or damaged)");
    }
    mesh->query_ = dtAllocNavMeshQuery();
    if (!mesh->query_ || dtStatusFailed(mesh->query_->init(mesh->mesh_, config.query_max_nodes))) {
        return failure(NavBuildError::BuildFailed, "initialising the mesh query failed");
    }
    // The cast selects the public const overload of getTile, since Detour keeps the non-const one
    // private. A mesh initialised from a single buffer has its tile at index 0.
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh->mesh_)->getTile(0);
    if (tile == nullptr || tile->header == nullptr) {
        return failure(NavBuildError::BuildFailed, "the Detour mesh data holds no tile");
    }
    // Bounds and polygon count come from the tile header, so built and loaded meshes fill them the
    // same way.
    mesh->bounds_min_ = {tile->header->bmin[0], tile->header->bmin[1], tile->header->bmin[2]};
    mesh->bounds_max_ = {tile->header->bmax[0], tile->header->bmax[1], tile->header->bmax[2]};
    mesh->polygon_count_ = tile->header->polyCount;

    NavMeshBuildResult result;
    result.mesh = std::move(mesh);
    return result;
}

// Returns a view into the tile's own buffer, not a copy, so it is valid only while this NavMesh
// lives.
std::span<const unsigned char> NavMesh::detour_data() const {
    const dtMeshTile* tile = static_cast<const dtNavMesh*>(mesh_)->getTile(0);
    if (tile == nullptr || tile->data == nullptr) {
        return {};
    }
    return {tile->data, static_cast<std::size_t>(tile->dataSize)};
}

NavMesh::~NavMesh() {
    // The query points at the mesh, so it goes first. Both calls accept null, which matters when
    // adopt() gives up halfway.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

std::optional<glm::vec3> NavMesh::nearest_point(const glm::vec3& point,
                                                const glm::vec3& search_half_extents) const {
    dtQueryFilter filter;
    dtPolyRef ref = 0;
    glm::vec3 nearest{0.0f};
    if (dtStatusFailed(
            query_->findNearestPoly(&point.x, &search_half_extents.x, &filter, &ref, &nearest.x)) ||
        ref == 0) {
        return std::nullopt;
    }
    return nearest;
}

bool NavMesh::is_on_mesh(const glm::vec3& point, float tolerance) const {
    // Written as a negation so that NaN is refused along with negative values.
    if (!(tolerance >= 0.0f)) {
        return false;
    }
    // The box search can return a corner of the box; the distance check makes it a sphere.
    std::optional<glm::vec3> nearest = nearest_point(point, glm::vec3(tolerance));
    // With a tolerance of 1, a nearest point offset by (1, 0, 1) is about 1.41 away and is
    // rejected.
    return nearest && glm::distance(*nearest, point) <= tolerance;
}

// Works in two steps: first a corridor of polygons from start to end, then the corner points of
// the shortest line pulled through it. If either step fails, or an end does not snap, the path
// returned has no points.
NavPath NavMesh::find_path(const glm::vec3& start, const glm::vec3& end,
                           const glm::vec3& search_half_extents) const {
    constexpr int kMaxPolys = 1024;
    constexpr int kMaxPoints = 1024;
    NavPath path;
    dtQueryFilter filter;
    dtPolyRef start_ref = 0;
    dtPolyRef end_ref = 0;
    glm::vec3 start_on_mesh{0.0f};
    glm::vec3 end_on_mesh{0.0f};
    query_->findNearestPoly(&start.x, &search_half_extents.x, &filter, &start_ref,
                            &start_on_mesh.x);
    query_->findNearestPoly(&end.x, &search_half_extents.x, &filter, &end_ref, &end_on_mesh.x);
    // Both references start at 0, so this covers an end without a polygon nearby as well as a
    // failed search.
    if (start_ref == 0 || end_ref == 0) {
        return path;
    }

    std::vector<dtPolyRef> polys(kMaxPolys);
    int poly_count = 0;
    dtStatus status = query_->findPath(start_ref, end_ref, &start_on_mesh.x, &end_on_mesh.x,
                                       &filter, polys.data(), &poly_count, kMaxPolys);
    if (dtStatusFailed(status) || poly_count == 0) {
        return path;
    }
    glm::vec3 path_end = end_on_mesh;
    // Detour succeeds even when the end cannot be reached, returning the corridor to the nearest
    // polygon it found. A corridor cut off at kMaxPolys also ends elsewhere and so becomes
    // Partial.
    const bool reached = polys[static_cast<std::size_t>(poly_count - 1)] == end_ref;
    if (!reached) {
        // Moves the end onto the last polygon reached, so the corner search aims at a point inside
        // the corridor and not at the unreachable one.
        query_->closestPointOnPoly(polys[static_cast<std::size_t>(poly_count - 1)], &end_on_mesh.x,
                                   &path_end.x, nullptr);
    }

    std::vector<glm::vec3> points(kMaxPoints);
    int point_count = 0;
    status = query_->findStraightPath(&start_on_mesh.x, &path_end.x, polys.data(), poly_count,
                                      &points[0].x, nullptr, nullptr, &point_count, kMaxPoints);
    if (dtStatusFailed(status) || point_count == 0) {
        return path;
    }
    // The buffer was sized for the maximum, so it is cut down to the corners actually written
    // before it is moved into the path.
    points.resize(static_cast<std::size_t>(point_count));
    path.points = std::move(points);
    path.status = reached ? NavPath::Status::Complete : NavPath::Status::Partial;
    return path;
}

}  // namespace triform::nav
