#pragma once
// A constant-speed Submarine joystick: the knob only steers; shows the knob height.
#include <glm/vec3.hpp>

#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"
#include "platform/physics/character_controller.h"
#include "platform/ui/text.h"

namespace triform {

class submarinejoystck : public Behaviour {
  public:
    static void reflect(TypeBuilder<submarinejoystck>& t);

    // A finger holds the stick (shared by every such joystick).
    static inline bool isJoyStickTouched = false;

    // The steered body.
    ObjectRef player;
    // Motor sound.
    Ref<AudioSource> submotor;
    // Shows the knob's height.
    Ref<Text> text;
    // The knob is low.
    bool isMovingBackWard = false;
    bool isrunning = false;
    // Index of the claiming touch in the frame's touch list.
    int touchToWatch = -1;
    // Speed factor chosen from the knob's distance.
    float speed = 1.0f;
    // Units per second.
    float playerSpeed = 1.5f;
    // Knob radius, normalized screen units.
    float maxJoyDelta = 0.05f;
    // Knob rest position.
    glm::vec3 joystickOrigionalpos;
    // (-dy, 0, dx).
    glm::vec3 joyDelta;
    // The knob's own object.
    ObjectRef joyTrans;
    // Knob distance from rest.
    float distanceSpeed = 0.0f;
    Ref<CharacterController> controller;

    // The knob's new position within maxJoyDelta around rest; chooses speed.
    glm::vec3 moveJoyStick();
    // Turn the steered body by the knob and move it through its mover.
    void moveHorseWithRotation();
    void fastmove();
    void normalmove();

    void on_first_frame() override;
    void on_physics_step() override;
};

}  // namespace triform
