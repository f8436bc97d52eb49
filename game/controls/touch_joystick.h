#pragma once
// What every on-screen joystick has in common: the knob's state (rest position, radius,
// offset, claiming touch) with the body's speeds and mover, registered under the same scene
// names by every joystick, and one implementation of what the joysticks do alike: taking the
// knob and the mover on the first frame, the claim and release of the knob, its following the
// touch, the speed factor the knob's place picks and the turn and move of the body, each read
// from the joystick's StickSettings (stick_settings.h). Each joystick keeps its own held flag,
// clips, sounds and buttons.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>
#include <string_view>

#include "game/controls/stick_settings.h"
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

    // The knob's new position within maxJoyDelta around rest, following the watched touch;
    // chooses speed by the joystick's rule (the knob's height read where it stands before
    // this move). Where it stands without a touch.
    glm::vec3 moveJoyStick();
    // Turns the steered body by the knob and moves it through its mover.
    void moveHorseWithRotation();

    // For a player steering without a touch (keys, a gamepad): in the updates until it is
    // let go the knob stands at `offset` from rest (normalized screen units, kept within the
    // radius) as if a finger held it there, and steers as one would. A touch on the knob
    // takes over from it.
    void push_knob(glm::vec2 offset);
    void let_go_of_knob();

  protected:
    explicit TouchJoystick(const StickSettings& settings)
        : speed(settings.initial_speed),
          playerSpeed(settings.initial_player_speed),
          settings_(&settings) {}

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

    // The joystick's settings (a joystick may pick them by its object).
    virtual const StickSettings& settings() const { return *settings_; }
    // The body the joystick steers, or null.
    virtual SceneObject* steered_body() const = 0;
    // After the knob moved and the speed was chosen: plays the band's clip through
    // play_band_clip (nothing for Keep). A joystick adds its own steps.
    virtual void after_move(speed_bands::SpeedBand band, const glm::vec3& knob);
    // The clip operation a band plays (StickSettings::band_clips).
    virtual void play_band_clip(int /*clip*/) {}
    // The idle clip operation, after a release where the settings ask for it.
    virtual void play_idle_after_release() {}

    // First frame: the knob's own object and rest position, and the mover of the steered
    // body. Without one an error names the joystick and its object; the body is then never
    // moved.
    void take_knob_and_mover();

    // One update (a physics step or a frame, as the settings say): the claim and release
    // rules on `held`, then either the knob follows its touch and the body is driven, or a
    // released knob returns to rest.
    void drive(bool& held);

  private:
    // The knob's place for this move (the watched touch's, or the pushed offset while the
    // push drives), or nothing.
    std::optional<glm::vec3> follow();

    const StickSettings* settings_;
    std::optional<glm::vec2> pushed_;  // a non-touch player's knob offset
    bool push_drives_ = false;         // this update follows the push, not a touch
    bool pushed_last_ = false;         // the push held the knob in the last update
};

}  // namespace triform
