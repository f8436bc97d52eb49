/*
 * Computes a camera's matrices and pixel rectangle from its pose and lens, and projects world
 * points to pixels with the result. compute_camera works out the viewport first, because its pixel
 * shape supplies the aspect ratio when the settings give none. Lens values are clamped before they
 * reach the projection.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace triform::render {

PixelRect pixel_viewport(const glm::vec4& normalized, glm::ivec2 target_size) {
    glm::vec2 target(target_size);
    glm::vec2 low = glm::clamp(glm::vec2(normalized.x, normalized.y), 0.0f, 1.0f) * target;
    glm::vec2 high = glm::clamp(glm::vec2(normalized.x + normalized.z, normalized.y + normalized.w),
                                0.0f, 1.0f) *
                     target;
    PixelRect rect;
    // Rounding the edges rather than the size makes neighbouring viewports meet without a gap:
    // halves of a 101 pixel target become 0 to 51 and 51 to 101.
    rect.origin = glm::ivec2(glm::round(low));
    rect.size = glm::max(glm::ivec2(glm::round(high)) - rect.origin, glm::ivec2(1));
    // A viewport starting at the far edge of a 100 pixel target would begin at 100; this moves it
    // back to 99.
    rect.origin = glm::min(rect.origin, glm::max(target_size - glm::ivec2(1), glm::ivec2(0)));
    return rect;
}

CameraView compute_camera(const CameraSettings& settings, glm::ivec2 target_size) {
    CameraView camera;
    camera.position = settings.position;
    camera.viewport = pixel_viewport(settings.viewport, target_size);
    float aspect = settings.aspect > 0.0f ? settings.aspect
                                          : static_cast<float>(camera.viewport.size.x) /
                                                static_cast<float>(camera.viewport.size.y);
    glm::mat4 pose = glm::translate(glm::mat4(1.0f), settings.position) *
                     glm::mat4_cast(glm::normalize(settings.rotation));
    camera.view = glm::inverse(pose);
    float near_plane = std::max(settings.near_plane, 1e-4f);
    // Equal planes would divide by zero in the projection, so the far plane stays at least 0.1%
    // beyond the near one.
    float far_plane = std::max(settings.far_plane, near_plane * 1.001f);
    if (settings.projection == Projection::Perspective) {
        float fov = glm::radians(std::clamp(settings.vertical_fov_degrees, 1.0f, 179.0f));
        camera.projection = glm::perspective(fov, aspect, near_plane, far_plane);
    } else {
        float half_height = std::max(settings.orthographic_half_height, 1e-4f);
        float half_width = half_height * aspect;
        camera.projection =
            glm::ortho(-half_width, half_width, -half_height, half_height, near_plane, far_plane);
    }
    camera.view_projection = camera.projection * camera.view;
    return camera;
}

glm::vec3 world_to_screen(const CameraView& camera, const glm::vec3& world) {
    glm::vec4 clip = camera.view_projection * glm::vec4(world, 1.0f);
    // The view looks down -z, so a point 5 units ahead has z = -5 and depth 5.
    float depth = -(camera.view * glm::vec4(world, 1.0f)).z;
    // In perspective, w is near zero for a point level with the camera; skipping the division
    // avoids infinities.
    glm::vec2 ndc = std::abs(clip.w) > 1e-6f ? glm::vec2(clip) / clip.w : glm::vec2(clip);
    glm::vec2 pixel =
        glm::vec2(camera.viewport.origin) + (ndc * 0.5f + 0.5f) * glm::vec2(camera.viewport.size);
    return {pixel, depth};
}

}  // namespace triform::render
