/*
 * Gives the Shark's joystick its clips, speed and buttons on top of the shared form joystick. The
 * model is a scene setting, so the first frame only picks the base speed, takes the knob and
 * movers and fills the clip lists. Each physics step then calls drive with the static held flag.
 */
#include "game/controls/joystick_sharkk.h"

#include "game/common/slots.h"

#include "game/controls/model_anim.h"
#include "platform/anim/animation.h"
#include "platform/core/scene_object.h"

namespace triform {

void joystickSharkk::reflect(TypeBuilder<joystickSharkk>& t) {
    t.static_field("isJoyStickTouched", &joystickSharkk::isJoyStickTouched)
        .field("player", &joystickSharkk::player)
        .field("player1", &joystickSharkk::player1)
        .field("runingsound", &joystickSharkk::runingsound)
        .field("fastruuning", &joystickSharkk::fastruuning);
    reflect_knob(t);
    reflect_clips_and_movers(t);
    t.op("moveJoyStick", &joystickSharkk::moveJoyStick)
        .op("moveHorseWithRotation", &joystickSharkk::moveHorseWithRotation)
        .op("run", &joystickSharkk::run)
        .op("runup", &joystickSharkk::runup)
        .op("fastmove", &joystickSharkk::fastmove)
        .op("normalmove", &joystickSharkk::normalmove)
        .op("JumpButtonClickListener", &joystickSharkk::JumpButtonClickListener)
        .op("runIdleAnim", &joystickSharkk::runIdleAnim)
        .op("runWalkAnim", &joystickSharkk::runWalkAnim);
}

void joystickSharkk::run() {
    press_run();
}

void joystickSharkk::runup() {
    stop_running();
}

// The change is relative, so each call needs one normalmove to undo it: 60 becomes 160 and then 60
// again, while two calls in a row give 260.
void joystickSharkk::fastmove() {
    playerSpeed += 100.0f;
}

void joystickSharkk::normalmove() {
    playerSpeed -= 100.0f;
}

void joystickSharkk::JumpButtonClickListener() {
    if (Animation* clips = model_anim::clip_player(player1.get())) {
        // Stopping the other clips first leaves "Jump" playing alone; the routine that jump()
        // starts then waits for the length of that same clip.
        clips->stop_all();
        clips->play("Jump");
    }
    jump();
}

void joystickSharkk::runIdleAnim() {
    if (animIndex >= 0 && animIndex < static_cast<int>(AnimationClipsIdle.size())) {
        model_anim::play_clip(model_anim::clip_player(player1.get()),
                              AnimationClipsIdle[static_cast<std::size_t>(animIndex)]);
    }
    animIndex = animIndex >= 2 ? 1 : animIndex + 1;
}

// Unlike in the Robot's joystick, animIndexX itself picks the clip: 0 is "walk", 1 is "run" and 2
// is "Jump".
void joystickSharkk::runWalkAnim(int animIndexX) {
    Animation* clips = model_anim::clip_player(player1.get());
    if (animIndexX == 1 && clips != nullptr) {
        clips->set_speed("run", 1.0f);
    }
    play_band_clip(animIndexX);
}

void joystickSharkk::play_band_clip(int index) {
    // An index outside the list, or an empty list, plays nothing and leaves the current clip
    // alone.
    if (index >= 0 && index < static_cast<int>(AnimationClipsWalk.size())) {
        model_anim::play_clip(model_anim::clip_player(player1.get()),
                              AnimationClipsWalk[static_cast<std::size_t>(index)]);
    }
}

void joystickSharkk::on_first_frame() {
    // Decided once: entering or leaving the water later keeps this speed.
    playerSpeed = slots::in_water ? 60.0f : 10.0f;
    take_knob_and_movers();
    AnimationClipsIdle = {"idle", "idle", "idle"};
    AnimationClipsWalk = {"walk", "run", "Jump"};
}

void joystickSharkk::on_physics_step() {
    drive(isJoyStickTouched);
}

}  // namespace triform
