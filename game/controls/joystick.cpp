/*
 * Plays the Robot's clips and footsteps and hands its movement to the shared joystick code. The
 * first frame finds the three Robot models and fills the clip lists. After that each frame picks
 * idle or run from the knob's height, and each physics step calls drive with the static held flag.
 * The latch runn chooses between the walk and run sounds, and slots::robot_jumping silences both.
 */
#include "game/controls/joystick.h"

#include "game/common/find_object.h"
#include "game/common/form.h"
#include "game/common/names.h"
#include "game/common/slots.h"
#include "game/controls/joystick_sounds.h"
#include "game/controls/model_anim.h"
#include "game/controls/touch_knob.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace triform {

void joystick::reflect(TypeBuilder<joystick>& t) {
    t.static_field("isJoyStickTouched", &joystick::isJoyStickTouched)
        .field("player", &joystick::player)
        .field("player1", &joystick::player1)
        .field("player2", &joystick::player2)
        .field("player3", &joystick::player3)
        .field("runingsound", &joystick::runingsound)
        .field("fastruuning", &joystick::fastruuning);
    reflect_knob(t);
    reflect_clips_and_movers(t);
    t.field("runsound", &joystick::runsound)
        .field("walksound", &joystick::walksound)
        .field("runn", &joystick::runn)
        .op("moveJoyStick", &joystick::moveJoyStick)
        .op("moveHorseWithRotation", &joystick::moveHorseWithRotation)
        .op("run", &joystick::run)
        .op("runup", &joystick::runup)
        .op("JumpButtonClickListener", &joystick::JumpButtonClickListener)
        .op("runIdleAnim", &joystick::runIdleAnim)
        .op("runWalkAnim", &joystick::runWalkAnim);
}

namespace {

using joystick_sounds::switch_sound;

// Compared for exact equality in on_frame, so this constant and the rest height in the scenes must
// change together; a knob at 0.1768 already counts as moved.
constexpr float kRestHeight = 0.1767f;  // where the Robot's knob rests in the level scenes

}  // namespace

const StickSettings& joystick::settings() const {
    return object().name() == "front" ? stick_settings::kRobotFront : stick_settings::kRobot;
}

void joystick::run() {
    // The run sound is latched while running starts and dropped when it stops.
    runn = !joystick_sounds::fast_run_shown(fastruuning);
    // Must come after runn is set: stopping hides the effect, so a later test would find it off
    // and latch the run sound on the very press that ends running.
    press_run();
}

void joystick::runup() {
    stop_running();
}

void joystick::JumpButtonClickListener() {
    jump();
}

void joystick::runIdleAnim() {
    // animIndex is a registered field that can be set from outside, so its range is checked before
    // it indexes the list.
    if (model_anim::active(player1.get()) && animIndex >= 0 &&
        animIndex < static_cast<int>(AnimationClipsIdle.size())) {
        model_anim::play_clip(model_anim::clip_player(player1.get()),
                              AnimationClipsIdle[static_cast<std::size_t>(animIndex)]);
    }
    for (const ObjectRef& model : {player2, player3}) {
        if (model_anim::active(model.get())) {
            model_anim::play_state(model_anim::state_animator(model.get()), "Idle");
        }
    }
    // From 1 the index goes to 2, and from 2 back to 1; a start at 0 moves to 1 and does not
    // return.
    animIndex = animIndex >= 2 ? 1 : animIndex + 1;
}

// animIndexX only decides whether the clip "run" is put back to speed 1. The clip played comes
// from animIndex: with the lists of the first frame, 1 plays "run" and 2 plays "Jump".
void joystick::runWalkAnim(int animIndexX) {
    if (model_anim::active(player1.get())) {
        Animation* clips = model_anim::clip_player(player1.get());
        if (animIndexX == 1 && clips != nullptr) {
            clips->set_speed("run", 1.0f);
        }
        if (animIndex >= 0 && animIndex < static_cast<int>(AnimationClipsWalk.size())) {
            model_anim::play_clip(clips, AnimationClipsWalk[static_cast<std::size_t>(animIndex)]);
        }
    }
    play_run_states();
}

// on_frame calls this in every frame with the knob off its rest height, so a model already in
// either running state is left alone instead of being sent to "Run" again.
void joystick::play_run_states() {
    for (const ObjectRef& model : {player2, player3}) {
        if (!model_anim::active(model.get())) {
            continue;
        }
        Animator* animator = model_anim::state_animator(model.get());
        if (animator != nullptr && !animator->is_in_state("Run") &&
            !animator->is_in_state("Run 0")) {
            animator->play("Run");
        }
    }
}

void joystick::on_first_frame() {
    playerSpeed = 3.5f;
    if (SceneObject* level = scene().find(object_names::kLevel)) {
        player1 = FindObject::Find(level, object_names::kTitanBody);
        player2 = FindObject::Find(level, object_names::kDefenderBody);
        player3 = FindObject::Find(level, object_names::kDestroyerBody);
    } else {
        log::error("joystick on '{}': scene object 'level' not found", object().path());
    }
    take_knob_and_movers();
    AnimationClipsIdle = {"idle", "idle", "idle"};
    AnimationClipsWalk = {"walk", "run", "Jump"};
}

void joystick::on_frame() {
    const bool jumping = slots::robot_jumping;
    if (jumping) {
        switch_sound(walksound, false);
        switch_sound(runsound, false);
        if (runingsound) {
            runingsound->set_active(false);
        }
        if (fastruuning) {
            fastruuning->set_active(false);
        }
    }
    // During a jump neither branch runs, so no idle or run clip is started over it. In another
    // form this block leaves the models and footsteps as they are.
    if (current_form() == Form::Robot && !jumping) {
        const bool at_rest = touch_knob::position(object()).y == kRestHeight;
        if (at_rest) {
            switch_sound(walksound, false);
            switch_sound(runsound, false);
            model_anim::play_models(player1, "idle", {player2, player3}, "Idle");
        } else {
            if (model_anim::active(player1.get())) {
                model_anim::play_clip(model_anim::clip_player(player1.get()), "run");
            }
            play_run_states();
            switch_sound(walksound, !runn);
            switch_sound(runsound, runn);
        }
    }
    if (runingsound) {
        runingsound->set_active(isJoyStickTouched && !jumping);
    }
}

void joystick::on_physics_step() {
    drive(isJoyStickTouched);
}

}  // namespace triform
