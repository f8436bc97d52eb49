#pragma once
// What every on-screen joystick has in common: the knob's state (rest position, radius,
// offset, claiming touch) with the body's speeds and mover, registered under the same scene
// names by every joystick, and the steps they share: taking the knob and the mover on the
// first frame, the knob following its touch and steering the body. Each joystick keeps its
// own held flag, speed rule, turn rate and release steps.
#include <glm/vec3.hpp>
#include <optional>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"
#include "platform/physics/character_controller.h"

namespace triform {

class TouchJoystick : public Behaviour {
  public:
    // The knob is low.
    bool isMovingBackWard = false;
    bool isrunning = false;
    // Index of the claiming touch in the frame's touch list.
    int touchToWatch = -1;
    // Speed factor chosen from the knob's distance.
    float speed;
    // Units per second.
    float playerSpeed;
    // Knob radius, normalized screen units.
    float maxJoyDelta = 0.05f;
    // Knob rest position.
    glm::vec3 joystickOrigionalpos{0.0f};
    // (-dy, 0, dx).
    glm::vec3 joyDelta{0.0f};
    // The knob's own object.
    ObjectRef joyTrans;
    // Knob distance from rest.
    float distanceSpeed = 0.0f;
    // The steered body's mover.
    Ref<CharacterController> controller;

  protected:
    // Each joystick starts from its own speeds.
    struct InitialSpeeds {
        float speed;
        float playerSpeed;
    };
    explicit TouchJoystick(InitialSpeeds initial)
        : speed(initial.speed), playerSpeed(initial.playerSpeed) {}

    // Registers the knob's fields, from isMovingBackWard to distanceSpeed, in that order, at
    // the point of the caller's reflect() where every joystick lists them. The mover is
    // registered by each joystick where it lists it.
    template <typename T>
    static void reflect_knob(TypeBuilder<T>& t) {
        t.field("isMovingBackWard", &T::isMovingBackWard)
            .field("isrunning", &T::isrunning)
            .field("touchToWatch", &T::touchToWatch)
            .field("speed", &T::speed)
            .field("playerSpeed", &T::playerSpeed)
            .field("maxJoyDelta", &T::maxJoyDelta)
            .field("joystickOrigionalpos", &T::joystickOrigionalpos)
            .field("joyDelta", &T::joyDelta)
            .field("joyTrans", &T::joyTrans)
            .field("distanceSpeed", &T::distanceSpeed);
    }

    // First frame: the knob's own object and rest position, and the mover of `body`. Without
    // one an error names the joystick `kind` and its object; the body is then never moved.
    void take_knob_and_mover(SceneObject* body, std::string_view kind);

    // The knob following the watched touch within maxJoyDelta of rest: records joyDelta,
    // distanceSpeed and whether the knob is low (below 0.2 of the screen, read where it
    // stands before this move), and returns where it goes. Nothing without the touch.
    std::optional<glm::vec3> follow_touch();

    // Turns `body` in its own frame by its up axis times `turn_degrees`, then moves it along
    // its forward axis by the update's duration times playerSpeed times speed.
    void steer(SceneObject* body, float turn_degrees);
};

}  // namespace triform
