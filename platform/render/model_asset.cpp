/*
 * Loads a binary glTF file into a ModelAsset whose geometry, poses and animation are converted to
 * the engine's left-handed frame. load_model parses the file with tinygltf and passes the result
 * to read_model, which builds the mesh parts first, then the nodes that refer to them by index,
 * then the clips that refer to nodes by path. The readers below it report bad data by throwing a
 * Fault, which load_model turns into an error text, so a half-built asset is not returned. Every
 * converted quantity has to follow the same x mirror, or meshes, nodes and animation would no
 * longer fit together.
 */
#include "platform/render/model_asset.h"

#include <tiny_gltf.h>

#include <glm/gtc/matrix_transform.hpp>

#include <fmt/format.h>
#include <cstring>

#include "platform/core/rotation_math.h"

namespace triform::render {
namespace {

// A failure while reading one field; carries the field's glTF path.
struct Fault {
    // Built up by the callers as they descend, for example
    // `meshes[0].primitives[1].attributes.NORMAL`.
    std::string field;
    std::string what;
};

int components_of(int type) {
    switch (type) {
        case TINYGLTF_TYPE_SCALAR:
            return 1;
        case TINYGLTF_TYPE_VEC2:
            return 2;
        case TINYGLTF_TYPE_VEC3:
            return 3;
        case TINYGLTF_TYPE_VEC4:
            return 4;
        default:
            return 0;
    }
}

// Zero marks a type that is not listed, such as a 64-bit float; read_floats and read_indices both
// refuse it.
int component_bytes(int component_type) {
    switch (component_type) {
        case TINYGLTF_COMPONENT_TYPE_BYTE:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
            return 1;
        case TINYGLTF_COMPONENT_TYPE_SHORT:
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
            return 2;
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        case TINYGLTF_COMPONENT_TYPE_FLOAT:
            return 4;
        default:
            return 0;
    }
}

// Reads accessor `index` as floats, `want` components per element (normalised integers are
// scaled to 0..1); every offset is checked against the buffer it points into.
std::vector<float> read_floats(const tinygltf::Model& model, int index, int want,
                               const std::string& field) {
    if (index < 0 || index >= static_cast<int>(model.accessors.size())) {
        throw Fault{field, fmt::format("accessor {} does not exist", index)};
    }
    const tinygltf::Accessor& accessor = model.accessors[static_cast<std::size_t>(index)];
    const int count_per = components_of(accessor.type);
    const int bytes = component_bytes(accessor.componentType);
    if (count_per != want || bytes == 0) {
        throw Fault{field, fmt::format("accessor {} holds {} components of type {}, not {}", index,
                                       count_per, accessor.componentType, want)};
    }
    std::vector<float> out(accessor.count * static_cast<std::size_t>(want), 0.0f);
    if (accessor.bufferView < 0) {
        return out;  // all zeros, as glTF says
    }
    if (accessor.bufferView >= static_cast<int>(model.bufferViews.size())) {
        throw Fault{field, fmt::format("buffer view {} does not exist", accessor.bufferView)};
    }
    const tinygltf::BufferView& view =
        model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) {
        throw Fault{field, fmt::format("buffer {} does not exist", view.buffer)};
    }
    const std::vector<unsigned char>& data =
        model.buffers[static_cast<std::size_t>(view.buffer)].data;
    const std::size_t element = static_cast<std::size_t>(bytes * want);
    // A byteStride of zero means tightly packed elements; a larger one skips over other attributes
    // interleaved in the same view.
    const std::size_t stride = view.byteStride != 0 ? view.byteStride : element;
    const std::size_t start = view.byteOffset + accessor.byteOffset;
    if (accessor.count > 0) {
        // The last element needs only its own bytes, not a whole stride. Four elements of 12 bytes
        // at stride 32 end at start + 3 * 32 + 12, which is start + 108; asking for 128 would
        // reject valid interleaved data that ends right there.
        const std::size_t end = start + stride * (accessor.count - 1) + element;
        if (end > view.byteOffset + view.byteLength || end > data.size() || stride < element) {
            throw Fault{field, fmt::format("accessor {} reaches past its buffer ({} of {} bytes)",
                                           index, end, data.size())};
        }
    }
    for (std::size_t i = 0; i < accessor.count; ++i) {
        const unsigned char* p = data.data() + start + i * stride;
        for (int c = 0; c < want; ++c) {
            const unsigned char* q = p + c * bytes;
            float v = 0.0f;
            switch (accessor.componentType) {
                case TINYGLTF_COMPONENT_TYPE_FLOAT:
                    // Copied byte by byte because the address inside the buffer need not be
                    // aligned for a float.
                    std::memcpy(&v, q, 4);
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
                    // A byte of 51 reads as 0.2 when normalised and as 51 when not.
                    v = accessor.normalized ? *q / 255.0f : *q;
                    break;
                case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
                    std::uint16_t s = 0;
                    std::memcpy(&s, q, 2);
                    v = accessor.normalized ? s / 65535.0f : s;
                    break;
                }
                default:
                    // Signed bytes, signed shorts and 32-bit integers have a known size and so get
                    // past the earlier test; they are turned away here, at the first element.
                    throw Fault{field, fmt::format("accessor {}: component type {} is not read",
                                                   index, accessor.componentType)};
            }
            // Infinity is refused as well as NaN. A NaN key time would also slip through the order
            // test in read_animation, since comparisons with NaN are false.
            if (!std::isfinite(v)) {
                throw Fault{field,
                            fmt::format("accessor {} holds a value that is not a number", index)};
            }
            out[i * static_cast<std::size_t>(want) + static_cast<std::size_t>(c)] = v;
        }
    }
    return out;
}

std::vector<std::uint32_t> read_indices(const tinygltf::Model& model, int index,
                                        std::size_t vertex_count, const std::string& field) {
    std::vector<std::uint32_t> out;
    // A primitive without an index accessor uses its vertices in stored order, so the list becomes
    // 0, 1, 2 and so on, and callers can treat every mesh as indexed.
    if (index < 0) {
        out.resize(vertex_count);
        for (std::size_t i = 0; i < vertex_count; ++i) {
            out[i] = static_cast<std::uint32_t>(i);
        }
        return out;
    }
    if (index >= static_cast<int>(model.accessors.size())) {
        throw Fault{field, fmt::format("accessor {} does not exist", index)};
    }
    const tinygltf::Accessor& accessor = model.accessors[static_cast<std::size_t>(index)];
    // Unlike read_floats, a missing buffer view is an error here: a list of zeros would give only
    // collapsed triangles.
    if (accessor.type != TINYGLTF_TYPE_SCALAR || accessor.bufferView < 0 ||
        accessor.bufferView >= static_cast<int>(model.bufferViews.size())) {
        throw Fault{field, fmt::format("accessor {} is not a list of indices", index)};
    }
    const tinygltf::BufferView& view =
        model.bufferViews[static_cast<std::size_t>(accessor.bufferView)];
    if (view.buffer < 0 || view.buffer >= static_cast<int>(model.buffers.size())) {
        throw Fault{field, fmt::format("buffer {} does not exist", view.buffer)};
    }
    const std::vector<unsigned char>& data =
        model.buffers[static_cast<std::size_t>(view.buffer)].data;
    const int bytes = component_bytes(accessor.componentType);
    if (bytes != 1 && bytes != 2 && bytes != 4) {
        throw Fault{field, "indices are not unsigned integers"};
    }
    const std::size_t stride =
        view.byteStride != 0 ? view.byteStride : static_cast<std::size_t>(bytes);
    const std::size_t start = view.byteOffset + accessor.byteOffset;
    if (accessor.count > 0) {
        const std::size_t end =
            start + stride * (accessor.count - 1) + static_cast<std::size_t>(bytes);
        if (end > view.byteOffset + view.byteLength || end > data.size()) {
            throw Fault{field, fmt::format("accessor {} reaches past its buffer", index)};
        }
    }
    out.resize(accessor.count);
    for (std::size_t i = 0; i < accessor.count; ++i) {
        const unsigned char* p = data.data() + start + i * stride;
        std::uint32_t v = 0;
        if (bytes == 1) {
            v = *p;
        } else if (bytes == 2) {
            std::uint16_t s = 0;
            std::memcpy(&s, p, 2);
            v = s;
        } else {
            std::memcpy(&v, p, 4);
        }
        // Each index has to name an existing vertex, because the mesh's positions and normals are
        // looked up with it. With 24 vertices the highest index accepted is 23.
        if (v >= vertex_count) {
            throw Fault{field, fmt::format("index {} is past the {} vertices", v, vertex_count)};
        }
        out[i] = v;
    }
    if (out.size() % 3 != 0) {
        throw Fault{field, "the index count is not a multiple of three"};
    }
    return out;
}

// glTF's right-handed frame to the engine's left-handed one: mirror x.
glm::vec3 mirror(const glm::vec3& v) {
    return {-v.x, v.y, v.z};
}
// Mirroring x reverses the sense of turns about y and z and leaves turns about x alone, so only
// those two components change sign. A turn of +90 degrees about y takes +z to +x; after the mirror
// it must take +z to -x, which is -90 degrees about y. The glm constructor takes w first.
glm::quat mirror(const glm::quat& q) {
    return {q.w, q.x, -q.y, -q.z};
}

ModelMaterial read_material(const tinygltf::Model& model, int index) {
    ModelMaterial material;
    // A primitive may have no material (index -1); it gets the ModelMaterial defaults, returned
    // before the colour conversion below and so not altered by it.
    if (index < 0 || index >= static_cast<int>(model.materials.size())) {
        return material;
    }
    const tinygltf::Material& m = model.materials[static_cast<std::size_t>(index)];
    const std::vector<double>& base = m.pbrMetallicRoughness.baseColorFactor;
    if (base.size() == 4) {
        material.base_color = glm::vec4(base[0], base[1], base[2], base[3]);
    }
    material.roughness = static_cast<float>(m.pbrMetallicRoughness.roughnessFactor);
    if (m.emissiveFactor.size() == 3) {
        material.emissive =
            glm::vec3(m.emissiveFactor[0], m.emissiveFactor[1], m.emissiveFactor[2]);
    }
    // glTF colours are linear; the renderer takes display colours.
    const auto display = [](float c) { return std::pow(std::clamp(c, 0.0f, 1.0f), 1.0f / 2.2f); };
    // Only red, green and blue are converted; alpha is a coverage value and stays as read. A
    // linear 0.5 becomes about 0.73, and emissive values above 1 are cut to 1 by the clamp.
    for (int c = 0; c < 3; ++c) {
        material.base_color[c] = display(material.base_color[c]);
        material.emissive[c] = display(material.emissive[c]);
    }
    return material;
}

ModelPart read_primitive(const tinygltf::Model& model, const tinygltf::Primitive& primitive,
                         const std::string& field) {
    // A mode of -1 means none was set, and glTF's default mode is triangles.
    if (primitive.mode != TINYGLTF_MODE_TRIANGLES && primitive.mode != -1) {
        throw Fault{field + ".mode", "only triangles are drawn"};
    }
    const auto position = primitive.attributes.find("POSITION");
    if (position == primitive.attributes.end()) {
        throw Fault{field + ".attributes", "no POSITION"};
    }
    ModelPart part;
    const std::vector<float> p =
        read_floats(model, position->second, 3, field + ".attributes.POSITION");
    // The position count is the measure for the rest of the primitive: normals and colours must
    // match it, and indices must stay below it.
    const std::size_t count = p.size() / 3;
    part.mesh.positions.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        part.mesh.positions[i] = mirror(glm::vec3(p[3 * i], p[3 * i + 1], p[3 * i + 2]));
    }
    const auto normal = primitive.attributes.find("NORMAL");
    if (normal == primitive.attributes.end()) {
        throw Fault{field + ".attributes", "no NORMAL (export with normals)"};
    }
    const std::vector<float> n =
        read_floats(model, normal->second, 3, field + ".attributes.NORMAL");
    if (n.size() != p.size()) {
        throw Fault{field + ".attributes.NORMAL", "not one normal per position"};
    }
    part.mesh.normals.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        part.mesh.normals[i] = mirror(glm::vec3(n[3 * i], n[3 * i + 1], n[3 * i + 2]));
    }
    // Colours are optional, unlike normals; without them part.mesh.colors is left empty.
    if (const auto colour = primitive.attributes.find("COLOR_0");
        colour != primitive.attributes.end()) {
        const std::string colour_field = field + ".attributes.COLOR_0";
        // The accessor is looked up here because colours may have three or four components and
        // read_floats must be told which. For an index that does not exist the width falls back to
        // 4, and read_floats then raises the error about the missing accessor.
        const tinygltf::Accessor* accessor =
            colour->second >= 0 && colour->second < static_cast<int>(model.accessors.size())
                ? &model.accessors[static_cast<std::size_t>(colour->second)]
                : nullptr;
        const int per = accessor != nullptr ? components_of(accessor->type) : 4;
        const std::vector<float> c = read_floats(model, colour->second, per, colour_field);
        if (c.size() / static_cast<std::size_t>(per) != count || (per != 3 && per != 4)) {
            throw Fault{colour_field, "not one colour per position"};
        }
        part.mesh.colors.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const float* v = &c[i * static_cast<std::size_t>(per)];
            // Colours without an alpha component become opaque.
            part.mesh.colors[i] = glm::vec4(v[0], v[1], v[2], per == 4 ? v[3] : 1.0f);
        }
    }
    part.mesh.indices = read_indices(model, primitive.indices, count, field + ".indices");
    // Mirroring turned the windings round: turn them back.
    for (std::size_t i = 0; i + 2 < part.mesh.indices.size(); i += 3) {
        // Triangle (0, 1, 2) becomes (0, 2, 1): exchanging two corners reverses the facing, and
        // the first corner keeps its place.
        std::swap(part.mesh.indices[i + 1], part.mesh.indices[i + 2]);
    }
    part.material = read_material(model, primitive.material);
    return part;
}

// Fields the file leaves out arrive as empty lists, and `out` then keeps its own defaults. A
// matrix is refused instead of ignored, since ignoring it would put the node in the wrong place
// without notice.
void read_node_pose(const tinygltf::Node& node, ModelNode& out, const std::string& field) {
    if (!node.matrix.empty()) {
        throw Fault{field + ".matrix", "node matrices are not read (export with TRS)"};
    }
    if (node.translation.size() == 3) {
        out.translation =
            mirror(glm::vec3(node.translation[0], node.translation[1], node.translation[2]));
    }
    if (node.rotation.size() == 4) {
        // glTF stores a rotation as x, y, z, w while the glm constructor starts with w, hence
        // index 3 first.
        out.rotation = mirror(
            glm::quat(static_cast<float>(node.rotation[3]), static_cast<float>(node.rotation[0]),
                      static_cast<float>(node.rotation[1]), static_cast<float>(node.rotation[2])));
    }
    if (node.scale.size() == 3) {
        // Scale is not mirrored: a factor along x stretches both directions alike, so flipping x
        // before and after it changes nothing.
        out.scale = glm::vec3(node.scale[0], node.scale[1], node.scale[2]);
    }
}

// Turns each translation, rotation or scale channel into one track. `node_slot` maps glTF node
// numbers to positions in asset.nodes, so the node walk in read_model has to be finished before
// this is called.
AnimationClip read_animation(const tinygltf::Model& model, const tinygltf::Animation& animation,
                             const std::vector<int>& node_slot, const ModelAsset& asset,
                             const std::string& field) {
    AnimationClip clip;
    clip.name = animation.name;
    clip.loop = true;
    for (std::size_t c = 0; c < animation.channels.size(); ++c) {
        const tinygltf::AnimationChannel& channel = animation.channels[c];
        const std::string channel_field = fmt::format("{}.channels[{}]", field, c);
        // A slot of -1 belongs to a node the walk never reached. This test comes before the
        // property is looked at, so a morph weight channel with a bad node also fails the load.
        if (channel.target_node < 0 || channel.target_node >= static_cast<int>(node_slot.size()) ||
            node_slot[static_cast<std::size_t>(channel.target_node)] < 0) {
            throw Fault{channel_field + ".target.node",
                        fmt::format("node {} is not in the scene", channel.target_node)};
        }
        if (channel.sampler < 0 || channel.sampler >= static_cast<int>(animation.samplers.size())) {
            throw Fault{channel_field + ".sampler",
                        fmt::format("sampler {} does not exist", channel.sampler)};
        }
        const tinygltf::AnimationSampler& sampler =
            animation.samplers[static_cast<std::size_t>(channel.sampler)];
        const std::string sampler_field = fmt::format("{}.samplers[{}]", field, channel.sampler);
        Track track;
        // The track names its node by full path, not by index, so nodes that share a name under
        // different parents stay distinct.
        track.path = asset
                         .nodes[static_cast<std::size_t>(
                             node_slot[static_cast<std::size_t>(channel.target_node)])]
                         .path;
        int width = 3;
        if (channel.target_path == "translation") {
            track.property = TrackProperty::Position;
        } else if (channel.target_path == "rotation") {
            track.property = TrackProperty::Rotation;
            width = 4;
        } else if (channel.target_path == "scale") {
            track.property = TrackProperty::Scale;
        } else {
            continue;  // morph weights: not used
        }
        const std::vector<float> times =
            read_floats(model, sampler.input, 1, sampler_field + ".input");
        const std::vector<float> values =
            read_floats(model, sampler.output, width, sampler_field + ".output");
        // Two rotation keys need exactly 8 floats. Cubic spline samplers store two tangents beside
        // each value, 24 floats in this case, and are therefore refused.
        if (times.empty() || values.size() != times.size() * static_cast<std::size_t>(width)) {
            throw Fault{sampler_field + ".output", "not one value per key time"};
        }
        for (std::size_t k = 0; k < times.size(); ++k) {
            // Equal times are allowed; only a step backwards is an error.
            if (k > 0 && times[k] < times[k - 1]) {
                throw Fault{sampler_field + ".input", "key times go backwards"};
            }
            const float* v = &values[k * static_cast<std::size_t>(width)];
            Keyframe key;
            key.time = times[k];
            if (track.property == TrackProperty::Rotation) {
                // Rotation keys are held as Euler angles in degrees, so the mirror is applied
                // while the value is still a quaternion.
                key.value = euler_degrees_from_quat(mirror(glm::quat(v[3], v[0], v[1], v[2])));
            } else if (track.property == TrackProperty::Position) {
                key.value = mirror(glm::vec3(v[0], v[1], v[2]));
            } else {
                key.value = glm::vec3(v[0], v[1], v[2]);
            }
            track.keys.push_back(key);
        }
        clip.tracks.push_back(std::move(track));
    }
    // Taken once all tracks are in the clip, because it depends on their keys; skipped channels do
    // not lengthen it.
    clip.length = last_key_time(clip);
    return clip;
}

// Every mesh is read, even one that no node uses, so a fault in an unused mesh still fails the
// whole model.
ModelAsset read_model(const tinygltf::Model& model) {
    ModelAsset asset;
    std::vector<int> mesh_first_part(model.meshes.size(), 0);
    std::vector<int> mesh_part_count(model.meshes.size(), 0);
    for (std::size_t m = 0; m < model.meshes.size(); ++m) {
        // The primitives of all meshes share one flat list. If mesh 0 has two primitives and mesh
        // 1 has three, mesh 1 starts at part 2, and a node showing it lists parts 2, 3 and 4.
        mesh_first_part[m] = static_cast<int>(asset.parts.size());
        const tinygltf::Mesh& mesh = model.meshes[m];
        for (std::size_t p = 0; p < mesh.primitives.size(); ++p) {
            asset.parts.push_back(read_primitive(model, mesh.primitives[p],
                                                 fmt::format("meshes[{}].primitives[{}]", m, p)));
        }
        mesh_part_count[m] = static_cast<int>(mesh.primitives.size());
    }

    // Walk the default scene's nodes from the roots, so parents come first.
    std::vector<int> roots;
    if (!model.scenes.empty()) {
        // A default scene that is absent or out of range falls back to the first one. A file with
        // no scenes yields no roots and so no nodes, though its parts are still read.
        const int scene =
            model.defaultScene >= 0 && model.defaultScene < static_cast<int>(model.scenes.size())
                ? model.defaultScene
                : 0;
        roots = model.scenes[static_cast<std::size_t>(scene)].nodes;
    }
    std::vector<int> node_slot(model.nodes.size(), -1);
    std::vector<std::pair<int, int>> pending;  // (glTF node, parent slot)
    for (int root : roots) {
        pending.emplace_back(root, -1);
    }
    // The list grows while it is walked, which makes the order breadth first. An index is used
    // instead of an iterator, and the pair is copied, because adding children may move the list's
    // storage.
    for (std::size_t next = 0; next < pending.size(); ++next) {
        const auto [index, parent] = pending[next];
        const std::string field = fmt::format("nodes[{}]", index);
        if (index < 0 || index >= static_cast<int>(model.nodes.size())) {
            throw Fault{field, "the node does not exist"};
        }
        // Reaching a node again means it hangs under two parents or lies on a cycle; stopping here
        // also guarantees that the walk ends.
        if (node_slot[static_cast<std::size_t>(index)] >= 0) {
            throw Fault{field, "the node has two parents"};
        }
        const tinygltf::Node& node = model.nodes[static_cast<std::size_t>(index)];
        ModelNode out;
        // Unnamed nodes are called after their glTF number, such as `node7`, so they can still be
        // found and have a usable path.
        out.name = node.name.empty() ? fmt::format("node{}", index) : node.name;
        out.parent = parent;
        // The parent is already stored with its complete path, so one join is enough: `body/arm`
        // plus `hand` gives `body/arm/hand`.
        out.path = parent < 0 ? out.name
                              : asset.nodes[static_cast<std::size_t>(parent)].path + "/" + out.name;
        read_node_pose(node, out, field);
        if (node.mesh >= 0) {
            if (node.mesh >= static_cast<int>(model.meshes.size())) {
                throw Fault{field + ".mesh", fmt::format("mesh {} does not exist", node.mesh)};
            }
            for (int p = 0; p < mesh_part_count[static_cast<std::size_t>(node.mesh)]; ++p) {
                out.parts.push_back(mesh_first_part[static_cast<std::size_t>(node.mesh)] + p);
            }
        }
        const int slot = static_cast<int>(asset.nodes.size());
        // Recorded before the children are handled, so a child that points back to this node is
        // caught as a second visit.
        node_slot[static_cast<std::size_t>(index)] = slot;
        asset.nodes.push_back(std::move(out));
        for (int child : node.children) {
            pending.emplace_back(child, slot);
        }
    }
    for (std::size_t a = 0; a < model.animations.size(); ++a) {
        asset.clips.push_back(read_animation(model, model.animations[a], node_slot, asset,
                                             fmt::format("animations[{}]", a)));
    }
    return asset;
}

}  // namespace

// The first match in breadth-first order wins, so a bare name shared by several nodes picks the
// one nearest the roots; a full path can select another. The result is -1 when nothing matches,
// which MeshRenderer::check reports as a missing part.
int ModelAsset::find_node(std::string_view name_or_path) const {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].path == name_or_path || nodes[i].name == name_or_path) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The pointer refers into `clips` and holds only as long as the asset lives and that list is not
// changed. Of two clips with the same name the first is returned.
const AnimationClip* ModelAsset::find_clip(std::string_view name) const {
    for (const AnimationClip& clip : clips) {
        if (clip.name == name) {
            return &clip;
        }
    }
    return nullptr;
}

// Climbs from the node to its root, putting each parent's matrix in front of the product so far. A
// child 1 unit along x under a parent scaled by 2 ends up 2 units along x. A negative node gives
// the identity; any other must be a valid index into `nodes`.
glm::mat4 ModelAsset::rest_transform(int node) const {
    glm::mat4 out(1.0f);
    for (int i = node; i >= 0; i = nodes[static_cast<std::size_t>(i)].parent) {
        const ModelNode& n = nodes[static_cast<std::size_t>(i)];
        // Read from the right: scale, then rotation, then translation, the order glTF prescribes
        // for a node.
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), n.translation) *
                                glm::mat4_cast(n.rotation) * glm::scale(glm::mat4(1.0f), n.scale);
        out = local * out;
    }
    return out;
}

// Counts each stored part once, however many nodes show it, so this can be less than the number of
// triangles drawn.
std::size_t ModelAsset::triangle_count() const {
    std::size_t total = 0;
    for (const ModelPart& part : parts) {
        total += part.mesh.triangle_count();
    }
    return total;
}

// `error` is written only on failure; after a success it still holds whatever the caller had in
// it.
std::optional<ModelAsset> load_model(const std::filesystem::path& file, std::string& error) {
    const std::string name = file.string();
    std::error_code ec;
    // The overload with an error code is used so that a path that cannot be examined ends up here
    // instead of throwing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        error = name + ": the model file does not exist";
        return std::nullopt;
    }
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string err;
    std::string warn;
    if (!loader.LoadBinaryFromFile(&model, &err, &warn, name)) {
        error = name + ": not a readable glTF binary: " + (err.empty() ? warn : err);
        // The parser's messages may end in line breaks, which would split the caller's one-line
        // report.
        while (!error.empty() && (error.back() == '\n' || error.back() == ' ')) {
            error.pop_back();
        }
        return std::nullopt;
    }
    try {
        return read_model(model);
    } catch (const Fault& fault) {
        // Reads like `titan.glb: nodes[3].matrix: node matrices are not read (export with TRS)`.
        // Only a Fault is caught; other exceptions, such as running out of memory, pass on to the
        // caller.
        error = name + ": " + fault.field + ": " + fault.what;
        return std::nullopt;
    }
}

}  // namespace triform::render
