#include "platform/render/camera_component.h"

#include <algorithm>

#include "platform/core/scene.h"

namespace triform {

void Camera::reflect(TypeBuilder<Camera>& t) {
    t.field("isMain", &Camera::is_main)
        .field("orthographic", &Camera::orthographic)
        .field("orthographicSize", &Camera::orthographic_size)
        .field("fieldOfView", &Camera::field_of_view)
        .field("depth", &Camera::depth)
        .field("rect", &Camera::rect)
        .field("clearFlags", &Camera::clear_flags)
        .field("backgroundColor", &Camera::background_color)
        .field("nearClipPlane", &Camera::near_clip)
        .field("farClipPlane", &Camera::far_clip);
}

namespace {

void collect_cameras(const Scene& scene, std::vector<Camera*>& out) {
    for (SceneObject* root : scene.roots()) {
        root->get_components_in_children<Camera>(out);
    }
    std::erase_if(out, [](const Camera* c) { return !c->enabled(); });
}

}  // namespace

Camera* Camera::main(const Scene& scene) {
    std::vector<Camera*> cameras;
    collect_cameras(scene, cameras);
    for (Camera* camera : cameras) {
        if (camera->is_main || camera->object().compare_tag("MainCamera")) {
            return camera;
        }
    }
    return nullptr;
}

std::vector<Camera*> Camera::all_drawing(const Scene& scene) {
    std::vector<Camera*> cameras;
    collect_cameras(scene, cameras);
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

render::CameraView Camera::camera_view(glm::ivec2 target_size) const {
    render::CameraSettings settings;
    settings.position = object().position();
    settings.rotation = object().rotation();
    settings.projection =
        orthographic ? render::Projection::Orthographic : render::Projection::Perspective;
    settings.vertical_fov_degrees = field_of_view;
    settings.orthographic_half_height = orthographic_size;
    settings.near_plane = near_clip;
    settings.far_plane = far_clip;
    settings.viewport = rect;
    render::CameraView view = render::compute_camera(settings, target_size);
    // The world looks along +z with +x on the right (a left-handed view); GL cameras look
    // down -z. Mirroring the view's z turns one into the other, so a scene seen through a
    // camera has the same right and left as in the level editor. The mirror flips triangle
    // winding on screen, which the scene renderer answers by treating clockwise as front.
    view.view = glm::mat4(glm::vec4(1, 0, 0, 0), glm::vec4(0, 1, 0, 0), glm::vec4(0, 0, -1, 0),
                          glm::vec4(0, 0, 0, 1)) *
                view.view;
    view.view_projection = view.projection * view.view;
    return view;
}

}  // namespace triform
