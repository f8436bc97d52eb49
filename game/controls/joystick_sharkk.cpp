#include "game/controls/joystick_sharkk.h"

#include "game/controls/model_anim.h"
#include "game/controls/touch_knob.h"
#include "game/player/water_trigger.h"
#include "platform/anim/animation.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace triform {

void joystickSharkk::reflect(TypeBuilder<joystickSharkk>& t) {
    t.static_field("isJoyStickTouched", &joystickSharkk::isJoyStickTouched)
        .field("player", &joystickSharkk::player)
        .field("player1", &joystickSharkk::player1)
        .field("runingsound", &joystickSharkk::runingsound)
        .field("fastruuning", &joystickSharkk::fastruuning)
        .field("isMovingBackWard", &joystickSharkk::isMovingBackWard)
        .field("isrunning", &joystickSharkk::isrunning)
        .field("touchToWatch", &joystickSharkk::touchToWatch)
        .field("speed", &joystickSharkk::speed)
        .field("playerSpeed", &joystickSharkk::playerSpeed)
        .field("maxJoyDelta", &joystickSharkk::maxJoyDelta)
        .field("joystickOrigionalpos", &joystickSharkk::joystickOrigionalpos)
        .field("joyDelta", &joystickSharkk::joyDelta)
        .field("joyTrans", &joystickSharkk::joyTrans)
        .field("distanceSpeed", &joystickSharkk::distanceSpeed)
        .field("AnimationClipsIdle", &joystickSharkk::AnimationClipsIdle)
        .field("AnimationClipsWalk", &joystickSharkk::AnimationClipsWalk)
        .field("animIndex", &joystickSharkk::animIndex)
        .field("controller", &joystickSharkk::controller)
        .field("controller1", &joystickSharkk::controller1)
        .op("moveJoyStick", &joystickSharkk::moveJoyStick)
        .op("moveHorseWithRotation", &joystickSharkk::moveHorseWithRotation)
        .op("run", &joystickSharkk::run)
        .op("runup", &joystickSharkk::runup)
        .op("fastmove", &joystickSharkk::fastmove)
        .op("normalmove", &joystickSharkk::normalmove)
        .op("JumpButtonClickListener", &joystickSharkk::JumpButtonClickListener)
        .op("runIdleAnim", &joystickSharkk::runIdleAnim)
        .op("runWalkAnim", &joystickSharkk::runWalkAnim);
}

namespace {

constexpr float kTurnDegrees = 10.0f;

}  // namespace

glm::vec3 joystickSharkk::moveJoyStick() {
    glm::vec3 knob;
    if (!touch_knob::begin_move(object(), touchToWatch, joystickOrigionalpos, maxJoyDelta, knob,
                                joyDelta, distanceSpeed, isMovingBackWard)) {
        return touch_knob::position(object());
    }
    const double d = distanceSpeed;
    const bool low = isMovingBackWard;
    if (d < 0.03 || low) {
        speed = -0.5f;
        play_walk_clip(2);
    } else if (d >= 0.04 && d <= 0.07) {
        speed = 0.1f;
        play_walk_clip(0);
    } else if (isrunning) {
        speed = 0.1f;
        play_walk_clip(1);
        if (SceneObject* effect = fastruuning.get()) {
            effect->set_active(true);
            if (auto* sound = effect->get_component<AudioSource>()) {
                sound->set_enabled(true);
            }
        }
    } else if (d > 0.07) {
        speed = 0.1f;
        play_walk_clip(1);
    }
    return knob;
}

void joystickSharkk::moveHorseWithRotation() {
    SceneObject* body = player.empty() ? nullptr : player.front().get();
    if (body == nullptr) {
        return;
    }
    touch_knob::steer(*body, controller.get(), joyDelta.z * kTurnDegrees,
                      time().delta_time() * playerSpeed * speed);
}

void joystickSharkk::run() {
    if (fastruuning && fastruuning->active_self()) {
        runup();
    } else {
        isrunning = true;
    }
}

void joystickSharkk::runup() {
    if (SceneObject* effect = fastruuning.get()) {
        if (auto* sound = effect->get_component<AudioSource>()) {
            sound->set_enabled(false);
        }
        effect->set_active(false);
    }
    isrunning = false;
}

void joystickSharkk::fastmove() {
    playerSpeed += 100.0f;
}

void joystickSharkk::normalmove() {
    playerSpeed -= 100.0f;
}

void joystickSharkk::JumpButtonClickListener() {
    speed = 5.0f;
    if (CharacterController* mover = controller.get()) {
        mover->center = {0.0f, 2.0f, 0.0f};
    }
    if (Animation* clips = model_anim::clip_player(player1.get())) {
        clips->stop_all();
        clips->play("Jump");
    }
    start_routine("jump_centre", model_anim::centre_after_jump(player1, controller));
}

void joystickSharkk::runIdleAnim() {
    if (animIndex >= 0 && animIndex < static_cast<int>(AnimationClipsIdle.size())) {
        model_anim::play_clip(model_anim::clip_player(player1.get()),
                              AnimationClipsIdle[static_cast<std::size_t>(animIndex)]);
    }
    animIndex = animIndex >= 2 ? 1 : animIndex + 1;
}

void joystickSharkk::runWalkAnim(int animIndexX) {
    Animation* clips = model_anim::clip_player(player1.get());
    if (animIndexX == 1 && clips != nullptr) {
        clips->set_speed("run", 1.0f);
    }
    play_walk_clip(animIndexX);
}

void joystickSharkk::play_walk_clip(int index) {
    if (index >= 0 && index < static_cast<int>(AnimationClipsWalk.size())) {
        model_anim::play_clip(model_anim::clip_player(player1.get()),
                              AnimationClipsWalk[static_cast<std::size_t>(index)]);
    }
}

void joystickSharkk::on_first_frame() {
    // Decided once: entering or leaving the water later keeps this speed.
    playerSpeed = WaterTrigger::activesunbtn ? 60.0f : 10.0f;
    joyTrans = object().ref();
    joystickOrigionalpos = touch_knob::position(object());
    SceneObject* body = player.empty() ? nullptr : player.front().get();
    controller = body != nullptr ? body->get_component<CharacterController>() : nullptr;
    controller1 = controller;
    if (!controller) {
        log::error("joystickSharkk on '{}': field 'player' needs a body with a CharacterController",
                   object().path());
    }
    AnimationClipsIdle = {"idle", "idle", "idle"};
    AnimationClipsWalk = {"walk", "run", "Jump"};
}

void joystickSharkk::on_physics_step() {
    if (touch_knob::drive_step(*this, isJoyStickTouched, touch_knob::ReleaseLine::ScreenEdge) ==
        touch_knob::Outcome::Released) {
        runIdleAnim();
    }
}

}  // namespace triform
