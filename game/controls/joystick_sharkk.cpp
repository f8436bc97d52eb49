#include "game/controls/joystick_sharkk.h"

#include "game/common/slots.h"

#include "game/controls/model_anim.h"
#include "game/controls/speed_bands.h"
#include "game/controls/touch_knob.h"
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

namespace {

using speed_bands::KnobZone;
using speed_bands::SpeedBand;

constexpr float kTurnDegrees = 10.0f;
// The Shark swims every band but backing at the same slow factor.
constexpr speed_bands::BandSpeeds kSpeeds{.back = -0.5f, .walk = 0.1f, .run = 0.1f, .far = 0.1f};

}  // namespace

glm::vec3 joystickSharkk::moveJoyStick() {
    const std::optional<glm::vec3> knob = follow_touch();
    if (!knob) {
        return touch_knob::position(object());
    }
    const KnobZone zone = speed_bands::knob_zone(distanceSpeed, isMovingBackWard);
    // Unlike the Robot, the Shark swims its walk zone even while running.
    const SpeedBand band =
        zone == KnobZone::Walk ? SpeedBand::Walk : speed_bands::stride_band(zone, isrunning);
    speed = speed_bands::band_speed(band, kSpeeds, speed);
    switch (band) {
        case SpeedBand::Back:
            play_walk_clip(2);
            break;
        case SpeedBand::Walk:
            play_walk_clip(0);
            break;
        case SpeedBand::Run:
            play_walk_clip(1);
            show_fast_run();
            break;
        case SpeedBand::Far:
            play_walk_clip(1);
            break;
        case SpeedBand::Keep:
            break;
    }
    return *knob;
}

void joystickSharkk::moveHorseWithRotation() {
    steer(steered_body(), joyDelta.z * kTurnDegrees);
}

void joystickSharkk::run() {
    press_run();
}

void joystickSharkk::runup() {
    stop_running();
}

void joystickSharkk::fastmove() {
    playerSpeed += 100.0f;
}

void joystickSharkk::normalmove() {
    playerSpeed -= 100.0f;
}

void joystickSharkk::JumpButtonClickListener() {
    if (Animation* clips = model_anim::clip_player(player1.get())) {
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
    playerSpeed = slots::in_water ? 60.0f : 10.0f;
    take_knob_and_movers("joystickSharkk");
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
