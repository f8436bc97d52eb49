#pragma once
// Camera maths: view and projection matrices and the pixel viewport from a camera's pose and
// lens. Cameras look down their local -Z axis with +Y up (OpenGL's convention).
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace triform::render {

enum class Projection { Perspective, Orthographic };

// Part of the render target, in pixels from the bottom-left corner.
struct PixelRect {
    glm::ivec2 origin{0, 0};
    glm::ivec2 size{0, 0};
};

struct CameraSettings {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Projection projection = Projection::Perspective;
    float vertical_fov_degrees = 60.0f;
    float orthographic_half_height = 5.0f;
    float near_plane = 0.1f;
    float far_plane = 1000.0f;
    // Viewport as (x, y, width, height) in 0..1 of the target, from the bottom-left.
    glm::vec4 viewport{0.0f, 0.0f, 1.0f, 1.0f};
    // Width / height; 0 means "use the viewport's pixel aspect".
    float aspect = 0.0f;
};

struct CameraView {
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::mat4 view_projection{1.0f};
    glm::vec3 position{0.0f};
    PixelRect viewport;
};

// Pixel rectangle of a normalized viewport on a target of `target_size` pixels; the rectangle
// is clamped to the target and is at least one pixel.
PixelRect pixel_viewport(const glm::vec4& normalized, glm::ivec2 target_size);

CameraView compute_camera(const CameraSettings& settings, glm::ivec2 target_size);

// Pixel position (bottom-left origin) of a world point and its depth along the view; z < 0
// in the result means the point is behind the camera.
glm::vec3 world_to_screen(const CameraView& camera, const glm::vec3& world);

}  // namespace triform::render
