/*
 * Steers a first-person body and its view from the mouse and the movement axes. Horizontal mouse
 * movement turns this object, vertical movement tilts the scene's main camera, and walking follows
 * this object's own forward and right axes. SetForward points the body afresh and levels the
 * camera, and is also registered as an operation that takes a JSON array.
 */
#include "game/controls/simple_fps_controller.h"

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/rotation_math.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/render/camera_component.h"

namespace triform {

void SimpleFPSController::reflect(TypeBuilder<SimpleFPSController>& t) {
    t.field("speed", &SimpleFPSController::speed)
        .field("mouseXSensitivity", &SimpleFPSController::mouseXSensitivity)
        .field("mouseYSensitivity", &SimpleFPSController::mouseYSensitivity);
    // The one operation that takes a 3-vector: [x, y, z] from a button binding or a script.
    OpInfo set_forward;
    set_forward.name = "SetForward";
    set_forward.argument_type = "vec3";
    set_forward.call = [](Component& c, const nlohmann::json& argument) {
        // Checked in full before the conversions below, because get<float> throws on a value such
        // as a string.
        if (!argument.is_array() || argument.size() != 3 || !argument[0].is_number() ||
            !argument[1].is_number() || !argument[2].is_number()) {
            log::error("SimpleFPSController.SetForward on '{}': expected [x, y, z], got {}",
                       c.object().path(), argument.dump());
            return;
        }
        static_cast<SimpleFPSController&>(c).SetForward(
            {argument[0].get<float>(), argument[1].get<float>(), argument[2].get<float>()});
    };
    t.info().ops.push_back(std::move(set_forward));
}

namespace {

glm::quat turn(const glm::vec3& degrees) {
    return quat_from_euler_degrees(degrees);
}

}  // namespace

void SimpleFPSController::SetForward(glm::vec3 forward) {
    // A zero vector has no direction to face, so the body keeps its rotation; the camera is
    // levelled all the same.
    if (glm::length(forward) > 0.0f) {
        object().set_local_rotation(look_rotation(forward));
    }
    if (Camera* camera = Camera::main(scene())) {
        // The identity rotation, w first, which clears the tilt built up by on_frame.
        camera->object().set_local_rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    }
}

void SimpleFPSController::on_frame() {
    const Input* input = engine().service<Input>();
    if (input == nullptr) {
        return;
    }
    SceneObject& self = object();
    // Multiplying on the right turns the body about its own axis. An axis value of 2 with a
    // sensitivity of 3 gives 6 degrees.
    self.set_local_rotation(self.local_rotation() *
                            turn({0.0f, input->axis("Mouse X") * mouseXSensitivity, 0.0f}));
    if (Camera* camera = Camera::main(scene())) {
        SceneObject& eye = camera->object();
        eye.set_local_rotation(eye.local_rotation() *
                               turn({-input->axis("Mouse Y") * mouseYSensitivity, 0.0f, 0.0f}));
    }
    const float h = input->axis("Horizontal");
    const float v = input->axis("Vertical");
    if (h == 0.0f && v == 0.0f) {
        return;
    }
    // The directions are read after the turn above, so the step already follows this frame's
    // heading.
    self.set_position(self.position() +
                      (self.forward() * v + self.right() * h) * speed * time().delta_time());
}

}  // namespace triform
