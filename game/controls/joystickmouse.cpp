/*
 * Steers the Robot's body with a knob that follows a pointer, and plays the matching clips. The
 * first frame finds the models and takes the knob and mover; each frame calls drive_frame and acts
 * on the outcome, going back to idle on a release. moveJoyStick sets the speed from the knob's
 * distance and starts the run animation, and the jump button starts a routine that ends the jump
 * when its clip is over.
 */
#include "game/controls/joystickmouse.h"

#include "game/common/find_object.h"
#include "game/common/names.h"
#include "game/controls/model_anim.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/character_motor.h"

namespace triform {

void joystickmouse::reflect(TypeBuilder<joystickmouse>& t) {
    // Registered as a field of the object, where the touch joystick registers its held flag as
    // static.
    t.field("isJoyStickTouched", &joystickmouse::isJoyStickTouched)
        .field("player", &joystickmouse::player)
        .field("player1", &joystickmouse::player1)
        .field("player2", &joystickmouse::player2)
        .field("player3", &joystickmouse::player3)
        .field("runingsound", &joystickmouse::runingsound);
    reflect_knob(t);
    reflect_pointer(t);
    t.field("AnimationClipsIdle", &joystickmouse::AnimationClipsIdle)
        .field("AnimationClipsWalk", &joystickmouse::AnimationClipsWalk)
        .field("animIndex", &joystickmouse::animIndex)
        .field("controller", &joystickmouse::controller)
        .op("moveJoyStick", &joystickmouse::moveJoyStick)
        .op("moveHorseWithRotation", &joystickmouse::moveHorseWithRotation)
        .op("JumpButtonClickListener", &joystickmouse::JumpButtonClickListener)
        .op("runIdleAnim", &joystickmouse::runIdleAnim)
        .op("runWalkAnim", &joystickmouse::runWalkAnim);
}

namespace {

void show(const ObjectRef& holder, bool on) {
    if (SceneObject* o = holder.get()) {
        o->set_active(on);
    }
}

}  // namespace

glm::vec3 joystickmouse::moveJoyStick() {
    const glm::vec3 knob = follow_pointer();
    // Read after follow_pointer has run. A distance of 0.02 gives speed -0.13, 0.035 gives 0.1,
    // and 0.05 gives 0.1 and also shows the running sound; beyond 0.07 the sound is left as it is.
    const double d = distanceSpeed;
    if (isMovingBackWard || d < 0.03) {
        speed = -0.13f;
    } else {
        speed = 0.1f;
        if (d >= 0.04 && d <= 0.07) {
            show(runingsound, true);
        }
    }
    runWalkAnim(1);
    return knob;
}

SceneObject* joystickmouse::steered_body() const {
    return player.empty() ? nullptr : player.front().get();
}

void joystickmouse::runWalkAnim(int animIndexX) {
    // Index 1 is the only one handled, and moveJoyStick passes it; other values leave the models
    // alone.
    if (animIndexX != 1) {
        return;
    }
    // The size test keeps entry 1 valid when the list is empty or has a single clip.
    if (model_anim::active(player1.get()) && AnimationClipsWalk.size() > 1) {
        model_anim::play_clip(model_anim::clip_player(player1.get()), AnimationClipsWalk[1]);
    }
    for (const ObjectRef& model : {player2, player3}) {
        if (!model_anim::active(model.get())) {
            continue;
        }
        Animator* animator = model_anim::state_animator(model.get());
        // moveJoyStick gets here on each call, so a model already in a running state is not sent
        // to "Run" again.
        if (animator != nullptr && !animator->is_in_state("Run") &&
            !animator->is_in_state("Run 0")) {
            animator->play("Run");
        }
    }
}

void joystickmouse::runIdleAnim() {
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
    // The idle list has two entries: the index stays at 1.
}

void joystickmouse::JumpButtonClickListener() {
    speed = 5.0f;
    if (Animation* clips = model_anim::clip_player(player1.get())) {
        clips->stop_all();
        clips->play("Jump");
    }
    start_routine("release_jump", release_jump());
}

Routine joystickmouse::release_jump() {
    co_await wait_seconds(model_anim::clip_length(player1.get(), "Jump"));
    // Looked up after the wait, so the body that is first in the player list at that moment is
    // used; with no body or no motor there is nothing to clear.
    SceneObject* body = steered_body();
    if (auto* motor = body != nullptr ? body->get_component<CharacterMotor>() : nullptr) {
        motor->jump = false;
    }
}

void joystickmouse::on_first_frame() {
    if (SceneObject* level = scene().find(object_names::kLevel)) {
        player1 = FindObject::Find(level, object_names::kTitanBody);
        player2 = FindObject::Find(level, object_names::kDefenderBody);
        player3 = FindObject::Find(level, object_names::kDestroyerBody);
    } else {
        log::error("joystickmouse on '{}': scene object 'level' not found", object().path());
    }
    // Runs even when the level was not found: the knob and mover do not depend on the models.
    take_knob_and_mover();
    AnimationClipsIdle = {"idle", "idle"};
    // runWalkAnim reads entry 1 directly, so "run" has to stay second in this list.
    AnimationClipsWalk = {"walk", "run"};
}

void joystickmouse::on_frame() {
    const mouse_knob::Outcome outcome = drive_frame(*this, isJoyStickTouched);
    switch (outcome) {
        case mouse_knob::Outcome::ReleasedByButton:
            runIdleAnim();
            // Only a release by button hides the running sound here; the other two releases go
            // back to idle and leave it as it is.
            show(runingsound, false);
            break;
        case mouse_knob::Outcome::ReleasedByLift:
        case mouse_knob::Outcome::ReleasedByLine:
            runIdleAnim();
            break;
        case mouse_knob::Outcome::Idle:
        case mouse_knob::Outcome::Drive:
            break;
    }
}

}  // namespace triform
