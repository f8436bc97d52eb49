/*
 * Registers the renderer's fields, reports model and part names that cannot be resolved, and turns
 * an object's world pose into the matrix of its shape. Only boxes and planes put `size` into that
 * matrix; the round shapes get the world pose back unchanged, so `radius` and `height` never enter
 * it.
 */
#include "platform/render/mesh_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>

#include "platform/render/model_library.h"

namespace triform {

void MeshRenderer::reflect(TypeBuilder<MeshRenderer>& t) {
    t.field("primitive", &MeshRenderer::primitive)
        .field("size", &MeshRenderer::size)
        .field("radius", &MeshRenderer::radius)
        .field("height", &MeshRenderer::height)
        .field("color", &MeshRenderer::color)
        .field("lit", &MeshRenderer::lit)
        .field("fillImage", &MeshRenderer::fillImage)
        .field("model", &MeshRenderer::model)
        .field("part", &MeshRenderer::part)
        .check(&MeshRenderer::check);
}

void MeshRenderer::check(std::vector<std::string>& problems) const {
    if (model.empty()) {
        if (!part.empty()) {
            problems.push_back("part: '" + part + "' is named but no model");
        }
        // Without a model there is nothing to look up, so the library is not asked.
        return;
    }
    std::string error;
    const render::ModelAsset* asset = render::ModelLibrary::shared().get(model, error);
    if (asset == nullptr) {
        problems.push_back("model: " + error);
    } else if (!part.empty() && asset->find_node(part) < 0) {
        problems.push_back("part: the model '" + model + "' has no part '" + part + "'");
    }
}

std::optional<glm::mat4> MeshRenderer::model_matrix(const glm::mat4& world) const {
    switch (primitive) {
        case PrimitiveShape::Box: {
            glm::vec3 scale = size;
            glm::mat4 model = world;
            if (const Image* image = fillImage.get()) {
                const float fill = std::clamp(image->fill_amount(), 0.0f, 1.0f);
                if (fill <= 0.0f) {
                    // A fill of zero would flatten the box to zero width; no matrix tells the
                    // caller to skip it.
                    return std::nullopt;
                }
                // Keep the left edge where the full box has it.
                model = glm::translate(model, glm::vec3(-0.5f * size.x * (1.0f - fill), 0, 0));
                // With size.x 2 and a fill of 0.25 the centre moves by -0.75 and the width becomes
                // 0.5, so the box spans -1 to -0.5.
                scale.x *= fill;
            }
            return glm::scale(model, scale);
        }
        case PrimitiveShape::Plane:
            // A plane has no thickness, so size.y is ignored.
            return glm::scale(world, glm::vec3(size.x, 1.0f, size.z));
        case PrimitiveShape::Sphere:
        case PrimitiveShape::Capsule:
        case PrimitiveShape::Cylinder:
            break;
    }
    return world;
}

}  // namespace triform
