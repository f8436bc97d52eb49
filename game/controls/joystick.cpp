#include "game/controls/joystick.h"

#include "game/common/find_object.h"
#include "game/common/names.h"
#include "game/controls/model_anim.h"
#include "game/controls/touch_knob.h"
#include "game/player/robot_handler.h"
#include "game/player/transform_script.h"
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
        .field("fastruuning", &joystick::fastruuning)
        .field("isMovingBackWard", &joystick::isMovingBackWard)
        .field("isrunning", &joystick::isrunning)
        .field("touchToWatch", &joystick::touchToWatch)
        .field("speed", &joystick::speed)
        .field("playerSpeed", &joystick::playerSpeed)
        .field("maxJoyDelta", &joystick::maxJoyDelta)
        .field("joystickOrigionalpos", &joystick::joystickOrigionalpos)
        .field("joyDelta", &joystick::joyDelta)
        .field("joyTrans", &joystick::joyTrans)
        .field("distanceSpeed", &joystick::distanceSpeed)
        .field("AnimationClipsIdle", &joystick::AnimationClipsIdle)
        .field("AnimationClipsWalk", &joystick::AnimationClipsWalk)
        .field("animIndex", &joystick::animIndex)
        .field("controller", &joystick::controller)
        .field("controller1", &joystick::controller1)
        .field("runsound", &joystick::runsound)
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

constexpr float kRestHeight = 0.1767f;  // where the Robot's knob rests in the level scenes
constexpr float kTurnDegrees = 30.0f;

SceneObject* first_body(const std::vector<ObjectRef>& bodies) {
    return bodies.empty() ? nullptr : bodies.front().get();
}

void switch_sound(const Ref<AudioSource>& source, bool enabled) {
    if (AudioSource* s = source.get()) {
        s->set_enabled(enabled);
    }
}

}  // namespace

glm::vec3 joystick::moveJoyStick() {
    glm::vec3 knob;
    if (!touch_knob::begin_move(object(), touchToWatch, joystickOrigionalpos, maxJoyDelta, knob,
                                joyDelta, distanceSpeed, isMovingBackWard)) {
        return touch_knob::position(object());
    }
    const double d = distanceSpeed;
    const bool low = isMovingBackWard;
    if (d < 0.03 || low) {
        speed = -0.5f;
    } else if (d >= 0.04 && d <= 0.07 && !isrunning) {
        speed = object().name() == "front" ? 2.0f : 6.0f;
    } else if (isrunning) {
        speed = 5.0f;
        if (SceneObject* effect = fastruuning.get()) {
            effect->set_active(true);
            if (auto* sound = effect->get_component<AudioSource>()) {
                sound->set_enabled(true);
            }
        }
    } else if (d > 0.07) {
        speed = 2.0f;
    }
    return knob;
}

void joystick::moveHorseWithRotation() {
    SceneObject* body = first_body(player);
    if (body == nullptr) {
        return;
    }
    const float dx = joyDelta.z;
    touch_knob::steer(*body, controller.get(), dx * kTurnDegrees,
                      time().delta_time() * playerSpeed * speed);
}

void joystick::run() {
    if (fastruuning && fastruuning->active_self()) {
        runn = false;
        runup();
    } else {
        isrunning = true;
        runn = true;
    }
}

void joystick::runup() {
    if (SceneObject* effect = fastruuning.get()) {
        if (auto* sound = effect->get_component<AudioSource>()) {
            sound->set_enabled(false);
        }
        effect->set_active(false);
    }
    isrunning = false;
}

void joystick::JumpButtonClickListener() {
    speed = 5.0f;
    if (CharacterController* mover = controller.get()) {
        mover->center = {0.0f, 2.0f, 0.0f};
    }
    start_routine("jump_centre", model_anim::centre_after_jump(player1, controller));
}

void joystick::runIdleAnim() {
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
    animIndex = animIndex >= 2 ? 1 : animIndex + 1;
}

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
    joyTrans = object().ref();
    joystickOrigionalpos = touch_knob::position(object());
    SceneObject* body = first_body(player);
    controller = body != nullptr ? body->get_component<CharacterController>() : nullptr;
    controller1 = controller;
    if (!controller) {
        log::error("joystick on '{}': field 'player' needs a body with a CharacterController",
                   object().path());
    }
    AnimationClipsIdle = {"idle", "idle", "idle"};
    AnimationClipsWalk = {"walk", "run", "Jump"};
}

void joystick::on_frame() {
    const bool jumping = RobotHandler::fazooltareen;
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
    if (TransformScript::n == 1 && !jumping) {
        const bool at_rest = touch_knob::position(object()).y == kRestHeight;
        if (at_rest) {
            switch_sound(walksound, false);
            switch_sound(runsound, false);
            if (model_anim::active(player1.get())) {
                model_anim::play_clip(model_anim::clip_player(player1.get()), "idle");
            }
            for (const ObjectRef& model : {player2, player3}) {
                if (model_anim::active(model.get())) {
                    model_anim::play_state(model_anim::state_animator(model.get()), "Idle");
                }
            }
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
    touch_knob::drive_step(*this, isJoyStickTouched, touch_knob::ReleaseLine::HalfScreen);
}

}  // namespace triform
