#include "game/controls/subjoystick.h"

#include "game/controls/model_anim.h"
#include "game/controls/touch_knob.h"
#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace triform {

void subjoystick::reflect(TypeBuilder<subjoystick>& t) {
    t.static_field("isJoyStickTouched", &subjoystick::isJoyStickTouched)
        .field("player", &subjoystick::player)
        .field("player1", &subjoystick::player1)
        .field("runingsound", &subjoystick::runingsound)
        .field("fastruuning", &subjoystick::fastruuning)
        .field("submotor", &subjoystick::submotor)
        .field("isMovingBackWard", &subjoystick::isMovingBackWard)
        .field("isrunning", &subjoystick::isrunning)
        .field("touchToWatch", &subjoystick::touchToWatch)
        .field("speed", &subjoystick::speed)
        .field("playerSpeed", &subjoystick::playerSpeed)
        .field("maxJoyDelta", &subjoystick::maxJoyDelta)
        .field("joystickOrigionalpos", &subjoystick::joystickOrigionalpos)
        .field("joyDelta", &subjoystick::joyDelta)
        .field("joyTrans", &subjoystick::joyTrans)
        .field("distanceSpeed", &subjoystick::distanceSpeed)
        .field("AnimationClipsIdle", &subjoystick::AnimationClipsIdle)
        .field("AnimationClipsWalk", &subjoystick::AnimationClipsWalk)
        .field("animIndex", &subjoystick::animIndex)
        .field("controller", &subjoystick::controller)
        .field("controller1", &subjoystick::controller1)
        .op("moveJoyStick", &subjoystick::moveJoyStick)
        .op("moveHorseWithRotation", &subjoystick::moveHorseWithRotation)
        .op("run", &subjoystick::run)
        .op("runup", &subjoystick::runup)
        .op("JumpButtonClickListener", &subjoystick::JumpButtonClickListener)
        .op("runIdleAnim", &subjoystick::runIdleAnim)
        .op("runWalkAnim", &subjoystick::runWalkAnim);
}

namespace {

constexpr float kRestHeight = 0.19f;  // where the Submarine's knob rests in the level scenes
constexpr float kTurnDegrees = 17.0f;

}  // namespace

glm::vec3 subjoystick::moveJoyStick() {
    glm::vec3 knob;
    if (!touch_knob::begin_move(object(), touchToWatch, joystickOrigionalpos, maxJoyDelta, knob,
                                joyDelta, distanceSpeed, isMovingBackWard)) {
        return touch_knob::position(object());
    }
    const double d = distanceSpeed;
    const bool low = isMovingBackWard;
    if (d < 0.03 || low) {
        speed = -4.0f;
    } else if (d >= 0.04 && d <= 0.07 && !isrunning) {
        speed = 6.0f;
    } else if (isrunning) {
        speed = 5.0f;
        if (SceneObject* effect = fastruuning.get()) {
            effect->set_active(true);
            if (auto* sound = effect->get_component<AudioSource>()) {
                sound->set_enabled(true);
            }
        }
    } else if (d > 0.07) {
        speed = 1.0f;
    }
    return knob;
}

void subjoystick::moveHorseWithRotation() {
    SceneObject* body = player.empty() ? nullptr : player.front().get();
    if (body == nullptr) {
        return;
    }
    touch_knob::steer(*body, controller.get(), joyDelta.z * kTurnDegrees,
                      time().delta_time() * playerSpeed * speed);
}

void subjoystick::run() {
    if (fastruuning && fastruuning->active_self()) {
        runup();
    } else {
        isrunning = true;
    }
}

void subjoystick::runup() {
    if (SceneObject* effect = fastruuning.get()) {
        if (auto* sound = effect->get_component<AudioSource>()) {
            sound->set_enabled(false);
        }
        effect->set_active(false);
    }
    isrunning = false;
}

void subjoystick::JumpButtonClickListener() {
    speed = 5.0f;
    if (CharacterController* mover = controller.get()) {
        mover->center = {0.0f, 2.0f, 0.0f};
    }
    start_routine("jump_centre", model_anim::centre_after_jump(player1, controller));
}

void subjoystick::runIdleAnim() {
    if (animIndex >= 0 && animIndex < static_cast<int>(AnimationClipsIdle.size())) {
        model_anim::play_clip(model_anim::clip_player(player1.get()),
                              AnimationClipsIdle[static_cast<std::size_t>(animIndex)]);
    } else {
        log::error("subjoystick on '{}': field 'AnimationClipsIdle' has no entry {}",
                   object().path(), animIndex);
    }
    animIndex = animIndex >= 3 ? 1 : animIndex + 1;
}

void subjoystick::runWalkAnim(int animIndexX) {
    Animation* clips = model_anim::clip_player(player1.get());
    if (animIndexX == 1 && clips != nullptr) {
        clips->set_speed("run", 1.0f);
    }
}

void subjoystick::on_first_frame() {
    joyTrans = object().ref();
    joystickOrigionalpos = touch_knob::position(object());
    SceneObject* body = player.empty() ? nullptr : player.front().get();
    controller = body != nullptr ? body->get_component<CharacterController>() : nullptr;
    controller1 = controller;
    if (!controller) {
        log::error("subjoystick on '{}': field 'player' needs a body with a CharacterController",
                   object().path());
    }
}

void subjoystick::on_frame() {
    if (AudioSource* motor = submotor.get()) {
        if (touch_knob::position(object()).y == kRestHeight) {
            motor->set_enabled(false);
            motor->set_volume(1.0f);
        } else {
            motor->set_enabled(true);
            motor->set_volume(0.4f);
        }
    }
    if (runingsound) {
        runingsound->set_active(isJoyStickTouched);
    }
}

void subjoystick::on_physics_step() {
    touch_knob::drive_step(*this, isJoyStickTouched, touch_knob::ReleaseLine::ScreenEdge);
}

}  // namespace triform
