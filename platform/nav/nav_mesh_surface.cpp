/*
 * Exposes the floor rectangle's enabled switch and size to reflection by name.
 */
#include "platform/nav/nav_mesh_surface.h"

namespace triform {

void NavMeshSurface::reflect(TypeBuilder<NavMeshSurface>& t) {
    t.property("enabled", &NavMeshSurface::enabled_field, &NavMeshSurface::set_enabled_field);
    t.field("size", &NavMeshSurface::size);
}

}  // namespace triform
