/*
 * Joins the inherited knob driving to this joystick's motor, running sound and clips. The physics
 * step claims, moves or releases the knob and writes the shared held flag; the frame update reads
 * that flag to switch the running sound. The button operations mostly pass straight on to
 * inherited helpers. The first frame must take the knob and movers before any step drives them.
 */
#include "game/controls/subjoystick.h"

#include "game/controls/joystick_sounds.h"
#include "game/controls/model_anim.h"
#include "platform/anim/animation.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace triform {

void subjoystick::reflect(TypeBuilder<subjoystick>& t) {
    t.static_field("isJoyStickTouched", &subjoystick::isJoyStickTouched)
        .field("player", &subjoystick::player)
        .field("player1", &subjoystick::player1)
        .field("runingsound", &subjoystick::runingsound)
        .field("fastruuning", &subjoystick::fastruuning)
        .field("submotor", &subjoystick::submotor);
    reflect_knob(t);
    reflect_clips_and_movers(t);
    t.op("moveJoyStick", &subjoystick::moveJoyStick)
        .op("moveHorseWithRotation", &subjoystick::moveHorseWithRotation)
        .op("run", &subjoystick::run)
        .op("runup", &subjoystick::runup)
        .op("JumpButtonClickListener", &subjoystick::JumpButtonClickListener)
        .op("runIdleAnim", &subjoystick::runIdleAnim)
        .op("runWalkAnim", &subjoystick::runWalkAnim);
}

void subjoystick::run() {
    press_run();
}

void subjoystick::runup() {
    stop_running();
}

void subjoystick::JumpButtonClickListener() {
    jump();
}

void subjoystick::runIdleAnim() {
    // The index is a registered field and may hold any value, so it is checked before the list is
    // read.
    if (animIndex >= 0 && animIndex < static_cast<int>(AnimationClipsIdle.size())) {
        model_anim::play_clip(model_anim::clip_player(player1.get()),
                              AnimationClipsIdle[static_cast<std::size_t>(animIndex)]);
    } else {
        log::error("subjoystick on '{}': field 'AnimationClipsIdle' has no entry {}",
                   object().path(), animIndex);
    }
    // Advances even after an error. From 0 the sequence is 0, 1, 2, 3, 1, 2, 3, so entry 0 plays
    // at most once in the cycle.
    animIndex = animIndex >= 3 ? 1 : animIndex + 1;
}

// Changes the clip's speed without starting it; other arguments do nothing.
void subjoystick::runWalkAnim(int animIndexX) {
    Animation* clips = model_anim::clip_player(player1.get());
    if (animIndexX == 1 && clips != nullptr) {
        clips->set_speed("run", 1.0f);
    }
}

void subjoystick::on_first_frame() {
    take_knob_and_movers();
}

void subjoystick::on_frame() {
    joystick_sounds::follow_knob_with_motor(submotor, object());
    if (runingsound) {
        // The flag is static, so a finger on one joystick of this class turns on the sound of the
        // others too.
        runingsound->set_active(isJoyStickTouched);
    }
}

void subjoystick::on_physics_step() {
    drive(isJoyStickTouched);
}

}  // namespace triform
