#include "platform/render/mesh_renderer.h"

namespace triform {

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
    t.field("primitive", &MeshRenderer::primitive)
        .field("size", &MeshRenderer::size)
        .field("radius", &MeshRenderer::radius)
        .field("height", &MeshRenderer::height)
        .field("color", &MeshRenderer::color)
        .field("lit", &MeshRenderer::lit);
}

}  // namespace triform
