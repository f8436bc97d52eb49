#pragma once
// Gathers a scene's static walkable geometry in world space for a nav mesh build: every
// enabled, solid collider on an active object that no simulated rigid body moves (boxes as
// their twelve triangles, meshes as their triangles, spheres and capsules as the boxes around
// them), and every enabled NavMeshSurface. Character capsules and colliders on agents' own
// objects are movers, not level, and are left out.
#include <string>

#include "platform/nav/nav_geometry.h"

namespace triform {

class Scene;

struct SceneNavGeometry {
    nav::NavGeometry geometry;
    int sources = 0;  // colliders and surfaces that added triangles
};

SceneNavGeometry gather_scene_nav_geometry(const Scene& scene);

}  // namespace triform
