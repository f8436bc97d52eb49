#pragma once
// A scene camera. It looks along its object's +z with the object's +y up, like everything
// else in the world; camera_view() is the one place that turns that into the GL layer's
// -z-looking camera.
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"
#include "platform/render/camera.h"

namespace triform {

class Scene;

enum class CameraClear { Skybox, SolidColor };

template <>
struct EnumNames<CameraClear> {
    static constexpr std::pair<CameraClear, const char*> values[] = {
        {CameraClear::Skybox, "Skybox"},
        {CameraClear::SolidColor, "SolidColor"},
    };
};

class Camera : public Component {
  public:
    static void reflect(TypeBuilder<Camera>& t);

    // The main camera is one marked isMain or tagged "MainCamera".
    bool is_main = false;
    bool orthographic = false;
    float orthographic_size = 5.0f;  // half the view's height, world units
    float field_of_view = 60.0f;     // vertical, degrees
    // Cameras draw in ascending depth; a higher depth draws over a lower one.
    float depth = 0.0f;
    // Part of the screen as (x, y, width, height) in 0..1 from the bottom-left.
    glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};
    CameraClear clear_flags = CameraClear::Skybox;
    Color background_color{0.19f, 0.30f, 0.47f, 1.0f};
    float near_clip = 0.3f;
    float far_clip = 1000.0f;

    // The first enabled main camera on an active object, in hierarchy order, or null.
    static Camera* main(const Scene& scene);
    // Every enabled camera on an active object, in ascending depth (ties in hierarchy order).
    static std::vector<Camera*> all_drawing(const Scene& scene);

    // View, projection and pixel viewport on a target of `target_size` pixels.
    render::CameraView camera_view(glm::ivec2 target_size) const;
};

}  // namespace triform
