#include "platform/render/scene_renderer.h"

#include <glm/gtc/matrix_transform.hpp>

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

// How far round the camera's view the sun's shadows reach, in world units.
constexpr float kShadowRadius = 30.0f;

// Radius of a sphere round the object's origin that holds the renderer's shape.
float bounding_radius(const MeshRenderer& mesh, const glm::mat4& model) {
    const float scale =
        std::max({glm::length(glm::vec3(model[0])), glm::length(glm::vec3(model[1])),
                  glm::length(glm::vec3(model[2]))});
    switch (mesh.primitive) {
        case PrimitiveShape::Box:
        case PrimitiveShape::Plane:
            return 0.87f * scale;  // half the unit cube's diagonal
        case PrimitiveShape::Sphere:
            return mesh.radius * scale;
        case PrimitiveShape::Capsule:
        case PrimitiveShape::Cylinder:
            return std::max(mesh.radius, 0.5f * mesh.height + mesh.radius) * scale;
    }
    return scale;
}

template <typename T>
std::vector<T*> enabled_in_scene(const Scene& scene) {
    std::vector<T*> out;
    for (SceneObject* root : scene.roots()) {
        root->get_components_in_children<T>(out);
    }
    std::erase_if(out, [](const T* c) { return !c->enabled(); });
    return out;
}

render::MeshData shape_data(PrimitiveShape shape, float radius, float height) {
    switch (shape) {
        case PrimitiveShape::Sphere:
            return render::make_sphere(radius);
        case PrimitiveShape::Capsule:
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

bool sized_by_scale(PrimitiveShape shape) {
    return shape == PrimitiveShape::Box || shape == PrimitiveShape::Plane;
}

}  // namespace

SceneRenderer::SceneRenderer(render::Renderer& renderer, std::filesystem::path content_dir)
    : renderer_(renderer), ui_(renderer, content_dir) {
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
    lighting.fog_color = render::SkyDome{}.horizon;
    lighting.fog_density = 0.0045f;
    lighting.gamma_correct = true;
    return lighting;
}

void SceneRenderer::draw_shadows(Scene& scene, const render::CameraView& view) {
    if (!shadows_) {
        renderer_.meshes.set_shadow(nullptr);
        return;
    }
    if (!shadow_map_) {
        shadow_map_ = std::make_unique<render::ShadowMap>();
    }
    if (!shadow_map_->ready()) {
        renderer_.meshes.set_shadow(nullptr);
        return;
    }
    // Centre the sun's box a little ahead of the eye, where the view spends its pixels.
    const glm::vec3 forward =
        -glm::normalize(glm::vec3(view.view[0][2], view.view[1][2], view.view[2][2]));
    const glm::vec3 focus = view.position + forward * (0.6f * kShadowRadius);
    shadow_map_->begin(focus, kShadowRadius, lighting_.direction);
    for (MeshRenderer* mesh : enabled_in_scene<MeshRenderer>(scene)) {
        // Markers, effects, see-through things and flat ground cast nothing.
        if (!mesh->lit || mesh->color.a < 1.0f || mesh->primitive == PrimitiveShape::Plane) {
            continue;
        }
        const glm::mat4 world = mesh->object().local_to_world();
        // Models are small props and bodies: skip the ones far outside the box early.
        if (!mesh->model.empty() &&
            glm::length(glm::vec3(world[3]) - focus) > 1.8f * kShadowRadius + 8.0f) {
            continue;
        }
        const auto cast = [&](const render::GpuMesh& gpu, const glm::mat4& model,
                              const render::ModelMaterial&) { shadow_map_->draw(gpu, model); };
        if (for_each_model_part(*mesh, world, cast)) {
            continue;
        }
        const std::optional<glm::mat4> model = mesh->model_matrix(world);
        if (!model) {
            continue;
        }
        const glm::vec3 centre((*model)[3]);
        if (glm::length(centre - focus) > 1.8f * kShadowRadius + bounding_radius(*mesh, *model)) {
            continue;
        }
        if (const render::GpuMesh* gpu = mesh_for(*mesh)) {
            shadow_map_->draw(*gpu, *model);
        }
    }
    shadow_map_->end();
    renderer_.meshes.set_shadow(shadow_map_.get());
}

const render::GpuMesh* SceneRenderer::mesh_for(const MeshRenderer& mesh) {
    const bool unit = sized_by_scale(mesh.primitive);
    const float radius = unit ? 0.0f : std::max(mesh.radius, 1e-3f);
    const float height = unit ? 0.0f : std::max(mesh.height, 1e-3f);
    auto key = std::make_tuple(static_cast<int>(mesh.primitive), radius, height);
    auto it = meshes_.find(key);
    if (it == meshes_.end()) {
        auto gpu = render::GpuMesh::upload(shape_data(mesh.primitive, radius, height));
        if (!gpu) {
            log::error("{}: MeshRenderer: could not build its shape", mesh.object().path());
        }
        it = meshes_.emplace(key, std::move(gpu)).first;
    }
    return it->second.get();
}

bool SceneRenderer::for_each_model_part(const MeshRenderer& mesh, const glm::mat4& world,
                                        const PartDraw& draw) {
    if (mesh.model.empty()) {
        return false;
    }
    std::string error;
    const render::ModelAsset* asset = render::ModelLibrary::shared().get(mesh.model, error);
    int node = -1;
    if (asset != nullptr && !mesh.part.empty()) {
        node = asset->find_node(mesh.part);
        if (node < 0) {
            error = "the model '" + mesh.model + "' has no part '" + mesh.part + "'";
            asset = nullptr;
        }
    }
    if (asset == nullptr) {
        if (reported_models_.insert(mesh.object().path() + "\n" + mesh.model + "\n" + mesh.part)
                .second) {
            log::error("{}: MeshRenderer.model: {}", mesh.object().path(), error);
        }
        return true;
    }
    auto uploaded = model_meshes_.find(asset);
    if (uploaded == model_meshes_.end()) {
        std::vector<std::unique_ptr<render::GpuMesh>> parts;
        for (const render::ModelPart& part : asset->parts) {
            parts.push_back(render::GpuMesh::upload(part.mesh));
        }
        uploaded = model_meshes_.emplace(asset, std::move(parts)).first;
    }
    const auto draw_node = [&](int index, const glm::mat4& model) {
        for (int p : asset->nodes[static_cast<std::size_t>(index)].parts) {
            if (const render::GpuMesh* gpu = uploaded->second[static_cast<std::size_t>(p)].get()) {
                draw(*gpu, model, asset->parts[static_cast<std::size_t>(p)].material);
            }
        }
    };
    if (node >= 0) {
        draw_node(node, world);
    } else {
        for (std::size_t i = 0; i < asset->nodes.size(); ++i) {
            draw_node(static_cast<int>(i), world * asset->rest_transform(static_cast<int>(i)));
        }
    }
    return true;
}

void SceneRenderer::draw_world(Scene& scene, const render::CameraView& view) {
    renderer_.meshes.set_lighting(lighting_);
    renderer_.meshes.set_eye(view.position);
    render::set_clockwise_front_faces(true);  // the camera's view is mirrored
    for (MeshRenderer* mesh : enabled_in_scene<MeshRenderer>(scene)) {
        const glm::vec4 tint = to_vec4(mesh->color);
        const auto draw_part = [&](const render::GpuMesh& gpu, const glm::mat4& model,
                                   const render::ModelMaterial& material) {
            renderer_.meshes.draw(gpu, model, view.view_projection,
                                  {.color = tint * material.base_color,
                                   .lit = mesh->lit,
                                   .emissive = material.emissive,
                                   .roughness = material.roughness});
        };
        if (for_each_model_part(*mesh, mesh->object().local_to_world(), draw_part)) {
            continue;
        }
        const render::GpuMesh* gpu = mesh_for(*mesh);
        if (gpu == nullptr) {
            continue;
        }
        const std::optional<glm::mat4> model = mesh->model_matrix(mesh->object().local_to_world());
        if (!model) {
            continue;
        }
        renderer_.meshes.draw(*gpu, *model, view.view_projection,
                              {.color = to_vec4(mesh->color), .lit = mesh->lit});
    }
    render::set_clockwise_front_faces(false);
    renderer_.meshes.set_shadow(nullptr);

    for (LineRenderer* line : enabled_in_scene<LineRenderer>(scene)) {
        const std::vector<glm::vec3> points = line->world_points();
        renderer_.lines.draw_polyline(points, line->width, to_vec4(line->color), view);
    }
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
            renderer_.lines.draw_polyline(points, std::max(0.01f, distance * 0.004f),
                                          to_vec4(segment.color), view);
        }
    }
}

void SceneRenderer::draw(Scene* scene, glm::ivec2 target_size) {
    const render::PixelRect full{{0, 0}, target_size};
    const std::vector<Camera*> cameras =
        scene != nullptr ? Camera::all_drawing(*scene) : std::vector<Camera*>{};
    if (cameras.empty()) {
        renderer_.background.clear_solid(full, kNoCameraColor);
    }
    for (Camera* camera : cameras) {
        const render::CameraView view = camera->camera_view(target_size);
        draw_shadows(*scene, view);
        if (camera->clear_flags == CameraClear::SolidColor) {
            renderer_.background.clear_solid(view.viewport, to_vec4(camera->background_color));
        } else {
            render::SkyDome sky;
            sky.sun_direction = lighting_.direction;
            sky.horizon = lighting_.fog_color;
            renderer_.background.draw_sky(view, sky);
        }
        renderer_.begin_camera(view);
        draw_world(*scene, view);
    }
    if (scene == nullptr) {
        return;
    }
    if (const UiSystem* ui = scene->system<UiSystem>()) {
        UiDrawList list;
        ui->build_draw_list(screen_for_target(scene->engine(), target_size), list);
        ui_.paint(list, target_size);
    }
}

}  // namespace triform
