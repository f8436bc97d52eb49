#pragma once
// Draws one basic shape at its object's pose (position, rotation and scale). Skinned meshes
// of the game are stand-in shapes too; they use SkinnedMeshRenderer so game code can find
// and switch them separately from the static ones.
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"
#include "platform/ui/image.h"

namespace triform {

enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Plane };

template <>
struct EnumNames<PrimitiveShape> {
    static constexpr std::pair<PrimitiveShape, const char*> values[] = {
        {PrimitiveShape::Box, "box"},         {PrimitiveShape::Sphere, "sphere"},
        {PrimitiveShape::Capsule, "capsule"}, {PrimitiveShape::Cylinder, "cylinder"},
        {PrimitiveShape::Plane, "plane"},
    };
};

class MeshRenderer : public Component {
  public:
    static void reflect(TypeBuilder<MeshRenderer>& t);

    PrimitiveShape primitive = PrimitiveShape::Box;
    // Box: edge lengths. Plane: x and z are its extent (it faces +y).
    glm::vec3 size{1.0f};
    // Sphere, capsule and cylinder.
    float radius = 0.5f;
    // Capsule (total, at least twice the radius) and cylinder, along y.
    float height = 2.0f;
    Color color;
    // False draws the flat colour (markers, effects).
    bool lit = true;
    // A box that shows this Image's fill in the world (an enemy's health bar over its head):
    // only the filled part is drawn, from the box's left (-x) edge. None draws the whole box.
    Ref<Image> fillImage;
    // A model of the content folder ("titan" is models/titan.glb) drawn in place of the shape,
    // its colours multiplied by `color`; `part` names one of its nodes (its name or path) to
    // draw that node's parts alone at this object's pose. Without a part the whole model is
    // drawn at its rest pose.
    std::string model;
    std::string part;

    // The model matrix the box is drawn with at its object's `world` pose, or none when a
    // fill leaves nothing to draw.
    std::optional<glm::mat4> model_matrix(const glm::mat4& world) const;

    // A named model that cannot be read, or a part it does not have.
    void check(std::vector<std::string>& problems) const;
};

class SkinnedMeshRenderer : public MeshRenderer {
  public:
    static void reflect(TypeBuilder<SkinnedMeshRenderer>& t) { t.inherit<MeshRenderer>(); }
};

}  // namespace triform
