#pragma once
// The joysticks of the three forms (the Robot's `joystick`, `joystickSharkk`, `subjoystick`):
// on top of the knob they steer the first of a list of bodies, play a model's clips from two
// lists, show a sound object while held, and have a run button with a fast-run effect and a
// jump. Each keeps its own held flag and clips; its speeds and turn are its StickSettings.
#include <string>
#include <vector>

#include "game/controls/touch_joystick.h"

namespace triform {

class FormJoystick : public TouchJoystick {
  public:
    // Bodies the joystick can steer; it steers the first.
    std::vector<ObjectRef> player;
    // The model whose clips the joystick plays; the jump lasts the length of its "Jump".
    ObjectRef player1;
    // Active while a finger holds the stick.
    ObjectRef runingsound;
    // Fast-run effect with an audio source.
    ObjectRef fastruuning;
    std::vector<std::string> AnimationClipsIdle;
    std::vector<std::string> AnimationClipsWalk;
    int animIndex = 1;
    // Names the same mover as `controller`.
    Ref<CharacterController> controller1;

  protected:
    using TouchJoystick::TouchJoystick;

    SceneObject* steered_body() const override;
    // The band's clip, then the fast-run effect where running shows it.
    void after_move(speed_bands::SpeedBand band, const glm::vec3& knob) override;

    // Registers the clip lists, animIndex and both movers, in that order, right after the
    // knob's fields where every form's joystick lists them.
    template <typename T>
    static void reflect_clips_and_movers(TypeBuilder<T>& t) {
        t.field("AnimationClipsIdle", &T::AnimationClipsIdle)
            .field("AnimationClipsWalk", &T::AnimationClipsWalk)
            .field("animIndex", &T::animIndex)
            .field("controller", &T::controller)
            .field("controller1", &T::controller1);
    }

    // First frame: the knob and its rest position, and the steered body (the first entry of
    // `player`) under both names of its mover (an error names the joystick when there is
    // none).
    void take_knob_and_movers();

    // The run button: running stops when the fast-run effect shows, else it starts (the
    // effect shows at the next step whose speed rule picks running).
    void press_run();
    // The effect is hidden and running stops.
    void stop_running();
    // The jump: speed factor 5 and the mover's centre raised to (0, 2, 0) until a routine
    // has waited the length of player1's clip "Jump".
    void jump();
};

}  // namespace triform
