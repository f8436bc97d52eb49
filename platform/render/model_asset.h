#pragma once
// A model read from a glTF binary (.glb): its node hierarchy of rigid parts, each part's
// triangles with their material, and the file's node animations as clips of the engine's clip
// player. Coordinates are converted from glTF's right-handed frame (+z the model's front) to the
// engine's left-handed one (+z forward, +x right) by mirroring x.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/anim/animation_clip.h"
#include "platform/render/mesh.h"

namespace triform::render {

struct ModelMaterial {
    glm::vec4 base_color{1.0f};
    float roughness = 1.0f;
    glm::vec3 emissive{0.0f};
};

struct ModelPart {
    MeshData mesh;  // vertex colours are the glTF's COLOR_0 (white without)
    ModelMaterial material;
};

struct ModelNode {
    std::string name;
    int parent = -1;   // index into ModelAsset::nodes; -1 for a root
    std::string path;  // names from the root down, joined with '/' (what clip tracks use)
    glm::vec3 translation{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::vector<int> parts;  // indices into ModelAsset::parts
};

struct ModelAsset {
    std::vector<ModelNode> nodes;  // parents come before their children
    std::vector<ModelPart> parts;
    // One per glTF animation, named as in the file; a track's path is the node's path.
    std::vector<AnimationClip> clips;

    int find_node(std::string_view name_or_path) const;
    const AnimationClip* find_clip(std::string_view name) const;
    // The node's rest pose relative to the model's origin.
    glm::mat4 rest_transform(int node) const;
    std::size_t triangle_count() const;
};

// Reads `file`; on failure returns nothing and sets `error` to a message naming the file and
// the glTF field at fault ("robot.glb: meshes[0].primitives[1].attributes.NORMAL: ...").
std::optional<ModelAsset> load_model(const std::filesystem::path& file, std::string& error);

}  // namespace triform::render
