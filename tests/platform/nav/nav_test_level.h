#pragma once
// The level the nav tests walk on: a 40x40 floor centred on the origin, split by a wall
// along z = 0 that leaves a gap at the +x end, and a small floor island out of reach.
#include "platform/nav/nav_mesh.h"

#include <gtest/gtest.h>

#include <memory>

namespace triform::nav::test {

// The wall's footprint on the floor.
inline constexpr float kWallMinX = -20.0f;
inline constexpr float kWallMaxX = 10.0f;
inline constexpr float kWallHalfThickness = 0.5f;
inline constexpr float kWallHeight = 2.0f;

inline const glm::vec3 kIslandCenter{28.0f, 0.0f, 0.0f};

inline NavGeometry wall_level_geometry() {
    NavGeometry geometry;
    append_floor(geometry, glm::vec3(0.0f), 40.0f, 40.0f);
    append_box(geometry, {kWallMinX, 0.0f, -kWallHalfThickness},
               {kWallMaxX, kWallHeight, kWallHalfThickness});
    append_floor(geometry, kIslandCenter, 6.0f, 6.0f);
    return geometry;
}

// Built once per test binary: Recast takes a noticeable moment under the sanitizers.
inline std::shared_ptr<NavMesh> wall_level() {
    static std::shared_ptr<NavMesh> mesh = [] {
        NavMeshBuildResult built = NavMesh::build(wall_level_geometry());
        EXPECT_TRUE(built.ok()) << built.message;
        return built.mesh;
    }();
    return mesh;
}

// True when the point lies on the wall's footprint grown by `margin` on every side.
inline bool inside_wall(const glm::vec3& p, float margin) {
    return p.x > kWallMinX - margin && p.x < kWallMaxX + margin &&
           p.z > -kWallHalfThickness - margin && p.z < kWallHalfThickness + margin;
}

}  // namespace triform::nav::test
