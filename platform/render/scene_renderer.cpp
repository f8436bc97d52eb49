/*
 * Draws a scene for each of its cameras and then the UI over the whole target. gather flattens the
 * mesh components into items_ once per draw; each camera then renders the shadow map, clears its
 * rectangle and draws opaque meshes, sky, see-through meshes, lines, trails and debug lines. The
 * passes choose items by index in picked_, which each of them refills, and write their own sort
 * key into the item's order. Uploaded meshes live in two caches, one for shapes and one for
 * models, so items hold plain pointers.
 */
#include "platform/render/scene_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <limits>
#include <span>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/camera_component.h"
#include "platform/render/front_face.h"
#include "platform/render/gpu_mesh.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/trail_renderer.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_system.h"

namespace triform {
namespace {

glm::vec4 to_vec4(const Color& c) {
    return {c.r, c.g, c.b, c.a};
}

// How far round the camera's view the sun's shadows reach, in world units, and the texels of
// the map across it: 512 keeps a software rasteriser's shadow pass a fifth of the frame, and
// with the filtered lookup the edges still come out soft rather than blocky.
constexpr float kShadowRadius = 30.0f;
constexpr int kShadowResolution = 512;

// A sphere against the six planes of a clip-space box: false only when it lies wholly outside.
class ClipVolume {
  public:
    explicit ClipVolume(const glm::mat4& view_projection) {
        // Transposed so that m[i] is a row of the matrix. A point is inside when -w <= x <= w, so
        // row 3 plus or minus row 0 gives the left and right planes, and likewise for y and z.
        const glm::mat4 m = glm::transpose(view_projection);
        planes_ = {m[3] + m[0], m[3] - m[0], m[3] + m[1], m[3] - m[1], m[3] + m[2], m[3] - m[2]};
        // With unit normals the plane test yields a distance in world units, which can be compared
        // with a radius.
        for (glm::vec4& plane : planes_) {
            plane /= glm::length(glm::vec3(plane));
        }
    }
    // A sphere near a corner may be outside without being wholly behind one plane. It then counts
    // as touching, which costs a draw but loses nothing from the picture.
    bool touches(const glm::vec3& centre, float radius) const {
        for (const glm::vec4& plane : planes_) {
            if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) {
                return false;
            }
        }
        return true;
    }

  private:
    std::array<glm::vec4, 6> planes_;
};

// The columns' lengths are the scales along the axes. Under a scale of (1, 3, 2) a bounding radius
// of 0.5 has to become 1.5.
float largest_scale(const glm::mat4& model) {
    return std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                     glm::length(glm::vec3(model[2]))});
}

template <typename T>
void enabled_in_scene(const Scene& scene, std::vector<T*>& out) {
    // Emptied but not freed, so a vector kept between frames, such as renderers_, reuses its
    // memory.
    out.clear();
    for (SceneObject* root : scene.roots()) {
        root->get_components_in_children<T>(out);
    }
    std::erase_if(out, [](const T* c) { return !c->enabled(); });
}

template <typename T>
std::vector<T*> enabled_in_scene(const Scene& scene) {
    std::vector<T*> out;
    enabled_in_scene(scene, out);
    return out;
}

render::MeshData shape_data(PrimitiveShape shape, float radius, float height) {
    switch (shape) {
        case PrimitiveShape::Sphere:
            return render::make_sphere(radius);
        case PrimitiveShape::Capsule:
            // A capsule can't be shorter than its two caps: radius 0.5 with height 0.6 is built
            // 1.0 high.
            return render::make_capsule(radius, std::max(height, 2.0f * radius));
        case PrimitiveShape::Cylinder:
            return render::make_cylinder(radius, height);
        case PrimitiveShape::Plane:
            return render::make_plane(1.0f, 1);
        case PrimitiveShape::Box:
            break;
    }
    return render::make_box(glm::vec3(1.0f));
}

// These shapes are built at unit size and stretched by the model matrix, so their radius and
// height fields play no part.
bool sized_by_scale(PrimitiveShape shape) {
    return shape == PrimitiveShape::Box || shape == PrimitiveShape::Plane;
}

}  // namespace

SceneRenderer::SceneRenderer(render::Renderer& renderer, std::filesystem::path content_dir)
    : renderer_(renderer), ui_(renderer, content_dir) {
    // The library is shared by the whole process, so this folder applies to its other users as
    // well.
    render::ModelLibrary::shared().set_directory(content_dir / "models");
}

SceneRenderer::~SceneRenderer() = default;

render::Lighting SceneRenderer::default_lighting() {
    render::Lighting lighting;
    lighting.direction = glm::normalize(glm::vec3(0.45f, -1.0f, 0.65f));
    // Linear light: a warm sun, a blue sky's fill from above, a dimmer warm bounce from below.
    lighting.color = glm::vec3(1.05f, 0.98f, 0.88f);
    lighting.ambient = glm::vec3(0.30f, 0.36f, 0.46f);
    lighting.ground_ambient = glm::vec3(0.17f, 0.15f, 0.13f);
    // Fog fades to the sky's horizon colour, so distant meshes merge into the sky; draw copies the
    // fog colour back into the dome to keep the two equal.
    lighting.fog_color = render::SkyDome{}.horizon;
    lighting.fog_density = 0.0045f;
    lighting.gamma_correct = true;
    return lighting;
}

void SceneRenderer::add_item(const MeshRenderer& renderer, const render::GpuMesh& gpu,
                             const glm::mat4& model, const render::MeshInstance& instance) {
    DrawItem& item = items_.emplace_back();
    item.mesh = &gpu;
    item.instance = instance;
    item.instance.model = model;
    item.centre = glm::vec3(model[3]);
    // The sphere is centred on the matrix's translation, so the mesh's radius has to be measured
    // from the mesh's own origin.
    item.radius = gpu.radius() * largest_scale(model);
    item.blended = instance.color.a < 1.0f;
    // A component that names a model ignores its primitive, so only a plane without a model counts
    // as ground.
    item.ground = renderer.primitive == PrimitiveShape::Plane && renderer.model.empty();
    // Markers, effects, see-through things and flat ground cast nothing.
    item.casts_shadow = renderer.lit && !item.blended && !item.ground;
    // Lit and unlit copies, and smooth and rough ones, go in calls of their own.
    const std::uint32_t group =
        groups_.try_emplace(&gpu, static_cast<std::uint32_t>(groups_.size())).first->second;
    // Meshes are numbered from 0 as they are first met, with four groups each. A lit, smooth copy
    // of the third mesh gets 2 * 4 + 2 + 1 = 11. draw_batches relies on this range when it sizes
    // group_nearest_.
    item.group = group * 4 + (instance.lit > 0.5f ? 2 : 0) + (instance.roughness < 1.0f ? 1 : 0);
}

void SceneRenderer::gather(Scene& scene) {
    items_.clear();
    // Group numbers come from this map's size, so it has to be emptied together with the items.
    groups_.clear();
    enabled_in_scene(scene, renderers_);
    for (MeshRenderer* mesh : renderers_) {
        const glm::mat4 world = mesh->object().local_to_world();
        // True also for a model that failed to load: such a component draws nothing instead of
        // falling back to its primitive.
        if (add_model_parts(*mesh, world)) {
            continue;
        }
        const render::GpuMesh* gpu = mesh_for(*mesh);
        if (gpu == nullptr) {
            continue;
        }
        const std::optional<glm::mat4> model = mesh->model_matrix(world);
        if (!model) {
            continue;
        }
        add_item(*mesh, *gpu, *model,
                 {.color = to_vec4(mesh->color), .lit = mesh->lit ? 1.0f : 0.0f});
    }
}

// Sorts the picked items so that equal groups lie together, then draws each run with one call. A
// null eye means the shadow pass and sends the runs to the shadow map.
void SceneRenderer::draw_batches(std::vector<std::uint32_t>& picked, const glm::vec3* eye) {
    if (eye != nullptr) {
        // Near to far, so the depth test spares the pixels behind what is drawn first: each
        // call as near as its nearest copy, flat ground after every other.
        group_nearest_.assign(groups_.size() * 4, std::numeric_limits<float>::max());
        for (std::uint32_t index : picked) {
            DrawItem& item = items_[index];
            // Distance to the near side of the bounding sphere: a centre 10 away with radius 3
            // gives 7, and an eye inside the sphere gives a negative value.
            item.order = item.ground ? std::numeric_limits<float>::max()
                                     : glm::length(item.centre - *eye) - item.radius;
            group_nearest_[item.group] = std::min(group_nearest_[item.group], item.order);
        }
        std::sort(picked.begin(), picked.end(), [this](std::uint32_t a, std::uint32_t b) {
            const DrawItem& x = items_[a];
            const DrawItem& y = items_[b];
            // Whole groups are ordered by their nearest copy, so a group with copies at 3 and 50
            // is drawn entirely before one at 10. The group number breaks ties; without it two
            // equally near groups could interleave and split into many calls.
            if (x.group != y.group) {
                const float nx = group_nearest_[x.group];
                const float ny = group_nearest_[y.group];
                return nx != ny ? nx < ny : x.group < y.group;
            }
            // The index settles equal distances, as std::sort alone would leave their order open.
            return x.order != y.order ? x.order < y.order : a < b;
        });
    } else {
        std::stable_sort(picked.begin(), picked.end(), [this](std::uint32_t a, std::uint32_t b) {
            return items_[a].group < items_[b].group;
        });
    }
    // Copied in sorted order, so that each run of a group is one contiguous span.
    instances_.clear();
    for (std::uint32_t index : picked) {
        instances_.push_back(items_[index].instance);
    }
    for (std::size_t first = 0; first < picked.size();) {
        std::size_t last = first + 1;
        // Groups 3, 3, 5 give the runs [0, 2) and [2, 3). The mesh is part of the group number, so
        // the first item's mesh serves its whole run.
        while (last < picked.size() && items_[picked[last]].group == items_[picked[first]].group) {
            ++last;
        }
        const std::span<const render::MeshInstance> copies(instances_.data() + first, last - first);
        const render::GpuMesh& mesh = *items_[picked[first]].mesh;
        if (eye == nullptr) {
            shadow_map_->draw_instances(mesh, copies);
        } else {
            renderer_.meshes.draw_instances(mesh, copies, false);
        }
        first = last;
    }
}

void SceneRenderer::draw_shadows(const render::CameraView& view) {
    if (!shadows_) {
        // Without this the mesh painter would keep whatever shadow map it was last given.
        renderer_.meshes.set_shadow(nullptr);
        return;
    }
    // Made on first use, so a renderer with shadows switched off never allocates one.
    if (!shadow_map_) {
        shadow_map_ = std::make_unique<render::ShadowMap>(kShadowResolution);
    }
    if (!shadow_map_->ready()) {
        renderer_.meshes.set_shadow(nullptr);
        return;
    }
    // Centre the sun's box a little ahead of the eye, where the view spends its pixels.
    const glm::vec3 forward =
        -glm::normalize(glm::vec3(view.view[0][2], view.view[1][2], view.view[2][2]));
    // 0.6 * 30 puts the centre 18 units ahead, which still leaves 12 units of reach behind the
    // eye. The view matrix's third row points backwards, hence the minus in forward.
    const glm::vec3 focus = view.position + forward * (0.6f * kShadowRadius);
    shadow_map_->begin(focus, kShadowRadius, lighting_.direction);
    // Only what lies in the sun's box casts.
    const ClipVolume box(shadow_map_->view_projection());
    picked_.clear();
    for (std::uint32_t i = 0; i < items_.size(); ++i) {
        // Tested against the sun's box and not the camera's view, since something out of sight can
        // still throw its shadow into the picture.
        if (items_[i].casts_shadow && box.touches(items_[i].centre, items_[i].radius)) {
            picked_.push_back(i);
        }
    }
    draw_batches(picked_, nullptr);
    shadow_map_->end();
    // Handed over only after end, so the world pass reads a finished map; draw_world takes it away
    // again after its meshes.
    renderer_.meshes.set_shadow(shadow_map_.get());
}

const render::GpuMesh* SceneRenderer::mesh_for(const MeshRenderer& mesh) {
    const bool unit = sized_by_scale(mesh.primitive);
    // The lower limit keeps a zero or negative size from reaching the shape builders.
    const float radius = unit ? 0.0f : std::max(mesh.radius, 1e-3f);
    const float height = unit ? 0.0f : std::max(mesh.height, 1e-3f);
    // Sizes are compared exactly, so radii 0.5 and 0.501 get a mesh each, while all boxes share
    // the one entry with zeros.
    auto key = std::make_tuple(static_cast<int>(mesh.primitive), radius, height);
    auto it = meshes_.find(key);
    if (it == meshes_.end()) {
        auto gpu = render::GpuMesh::upload(shape_data(mesh.primitive, radius, height));
        if (!gpu) {
            log::error("{}: MeshRenderer: could not build its shape", mesh.object().path());
        }
        // A failed upload is stored as null, so the error is logged once per shape and gather
        // skips it from then on.
        it = meshes_.emplace(key, std::move(gpu)).first;
    }
    return it->second.get();
}

bool SceneRenderer::add_model_parts(const MeshRenderer& mesh, const glm::mat4& world) {
    if (mesh.model.empty()) {
        return false;
    }
    std::string error;
    const render::ModelAsset* asset = render::ModelLibrary::shared().get(mesh.model, error);
    int node = -1;
    // An empty part name leaves node at -1, which means the whole model.
    if (asset != nullptr && !mesh.part.empty()) {
        node = asset->find_node(mesh.part);
        if (node < 0) {
            error = "the model '" + mesh.model + "' has no part '" + mesh.part + "'";
            asset = nullptr;
        }
    }
    if (asset == nullptr) {
        // One message for each combination of object, model and part, not one per frame; changing
        // any of the three lets a new one through.
        if (reported_models_.insert(mesh.object().path() + "\n" + mesh.model + "\n" + mesh.part)
                .second) {
            log::error("{}: MeshRenderer.model: {}", mesh.object().path(), error);
        }
        return true;
    }
    // Keyed by the asset's address, which the library keeps the same for a name as long as its
    // folder doesn't change.
    auto uploaded = model_meshes_.find(asset);
    if (uploaded == model_meshes_.end()) {
        std::vector<std::unique_ptr<render::GpuMesh>> parts;
        for (const render::ModelPart& part : asset->parts) {
            // A failed upload stays in the list as null, so that indices here keep matching
            // asset->parts.
            parts.push_back(render::GpuMesh::upload(part.mesh));
        }
        uploaded = model_meshes_.emplace(asset, std::move(parts)).first;
    }
    const glm::vec4 tint = to_vec4(mesh.color);
    const auto draw_node = [&](int index, const glm::mat4& model) {
        for (int p : asset->nodes[static_cast<std::size_t>(index)].parts) {
            if (const render::GpuMesh* gpu = uploaded->second[static_cast<std::size_t>(p)].get()) {
                const render::ModelMaterial& material =
                    asset->parts[static_cast<std::size_t>(p)].material;
                // Tint and material multiply, alpha included: 0.5 * 0.8 gives 0.4, which makes the
                // item a blended one.
                add_item(mesh, *gpu, model,
                         {.color = tint * material.base_color,
                          .emissive = material.emissive,
                          .roughness = material.roughness,
                          .lit = mesh.lit ? 1.0f : 0.0f});
            }
        }
    };
    // A single part sits at the component's own transform, without its rest pose in the model and
    // without its child nodes. The whole model places every node by its rest pose.
    if (node >= 0) {
        draw_node(node, world);
    } else {
        for (std::size_t i = 0; i < asset->nodes.size(); ++i) {
            draw_node(static_cast<int>(i), world * asset->rest_transform(static_cast<int>(i)));
        }
    }
    return true;
}

void SceneRenderer::draw_world(Scene& scene, const render::CameraView& view,
                               const render::SkyDome* sky) {
    renderer_.meshes.set_lighting(lighting_);
    renderer_.meshes.set_eye(view.position);
    renderer_.meshes.begin(view.view_projection);
    render::set_clockwise_front_faces(true);  // the camera's view is mirrored
    const ClipVolume seen(view.view_projection);
    picked_.clear();
    for (std::uint32_t i = 0; i < items_.size(); ++i) {
        if (!items_[i].blended && seen.touches(items_[i].centre, items_[i].radius)) {
            picked_.push_back(i);
        }
    }
    draw_batches(picked_, &view.position);
    // Before the see-through items, which need the sky already in the picture to blend over it.
    if (sky != nullptr) {
        renderer_.background.draw_sky_behind(view, *sky);
    }
    // See-through things over the opaque world, the farthest first so nearer ones blend over.
    picked_.clear();
    for (std::uint32_t i = 0; i < items_.size(); ++i) {
        DrawItem& item = items_[i];
        if (item.blended && seen.touches(item.centre, item.radius)) {
            // Replaces any key left by an earlier pass, and uses the centre, not the near side.
            item.order = glm::length(item.centre - view.position);
            picked_.push_back(i);
        }
    }
    std::stable_sort(picked_.begin(), picked_.end(), [this](std::uint32_t a, std::uint32_t b) {
        return items_[a].order > items_[b].order;
    });
    // One call per item: batching by mesh would break the far-to-near order.
    for (std::uint32_t index : picked_) {
        renderer_.meshes.draw_instances(*items_[index].mesh, std::span(&items_[index].instance, 1),
                                        true);
    }
    render::set_clockwise_front_faces(false);
    renderer_.meshes.set_shadow(nullptr);

    for (LineRenderer* line : enabled_in_scene<LineRenderer>(scene)) {
        const std::vector<glm::vec3> points = line->world_points();
        renderer_.lines.draw_polyline(points, line->width, to_vec4(line->color), view);
    }
    // The same clock that RenderSceneSystem samples the trails with, so their ages come out right.
    const double now = scene.time().time;
    for (TrailRenderer* trail : enabled_in_scene<TrailRenderer>(scene)) {
        renderer_.lines.draw_trail(trail->trail(), now, trail->width, to_vec4(trail->color), view);
    }
    if (debug_drawing_) {
        debug_scratch_.clear();
        for (const DebugLineSource& source : debug_sources_) {
            source(scene, debug_scratch_);
        }
        for (const DebugSegment& segment : debug_scratch_) {
            const glm::vec3 points[] = {segment.from, segment.to};
            // Thin at any distance: width grows with how far the segment is from the eye.
            const float distance = glm::length((segment.from + segment.to) * 0.5f - view.position);
            // At 10 units the line is 0.04 wide; nearer than 2.5 units the minimum of 0.01 takes
            // over.
            renderer_.lines.draw_polyline(points, std::max(0.01f, distance * 0.004f),
                                          to_vec4(segment.color), view);
        }
    }
}

void SceneRenderer::draw(Scene* scene, glm::ivec2 target_size) {
    const render::PixelRect full{{0, 0}, target_size};
    const std::vector<Camera*> cameras =
        scene != nullptr ? Camera::all_drawing(*scene) : std::vector<Camera*>{};
    // A null scene also ends up here with no cameras, so the loop below never runs without a
    // scene. The UI is still drawn when only the cameras are missing.
    if (cameras.empty()) {
        renderer_.background.clear_solid(full, kNoCameraColor);
    }
    if (scene != nullptr) {
        // Once for all cameras, as the items don't depend on the view; only the culling and
        // sorting are done per camera.
        gather(*scene);
    }
    for (Camera* camera : cameras) {
        const render::CameraView view = camera->camera_view(target_size);
        draw_shadows(view);
        const bool sky = camera->clear_flags != CameraClear::SolidColor;
        render::SkyDome dome;
        dome.sun_direction = lighting_.direction;
        dome.horizon = lighting_.fog_color;
        // Clears only this camera's rectangle, which leaves what other cameras drew elsewhere on
        // the target.
        renderer_.background.clear_solid(
            view.viewport, sky ? glm::vec4(dome.horizon, 1.0f) : to_vec4(camera->background_color));
        renderer_.begin_camera(view);
        draw_world(*scene, view, sky ? &dome : nullptr);
    }
    if (scene == nullptr) {
        return;
    }
    // After the camera loop, so the UI lies over every view and is laid out for the full target.
    if (const UiSystem* ui = scene->system<UiSystem>()) {
        UiDrawList list;
        ui->build_draw_list(screen_for_target(scene->engine(), target_size), list);
        ui_.paint(list, target_size);
    }
}

}  // namespace triform
