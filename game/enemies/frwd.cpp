/*
 * Plays a cutscene on a timer: the first frame starts one routine, which alone decides when clips
 * play, shots spawn and objects appear. Its steps check their references and components first, so
 * a missing object drops just its own effect while the timing runs on. The waits add up, so
 * lengthening one delays everything after it.
 */
#include "game/enemies/frwd.h"

#include "game/enemies/forwod.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"

namespace triform {

void frwd::reflect(TypeBuilder<frwd>& t) {
    t.field("robot", &frwd::robot)
        .field("bullet", &frwd::bullet)
        .field("enemy1Gunpoint", &frwd::enemy1Gunpoint)
        .field("enemy2Gunpoint", &frwd::enemy2Gunpoint)
        .field("enemy3Gunpoint", &frwd::enemy3Gunpoint)
        .field("gunpointenem4", &frwd::gunpointenem4)
        .field("enemyanimwala1", &frwd::enemyanimwala1)
        .field("enemyanimwala2", &frwd::enemyanimwala2)
        .field("enemyanimwala3", &frwd::enemyanimwala3)
        .field("enemyanimwala4", &frwd::enemyanimwala4)
        .field("enemy4", &frwd::enemy4)
        .field("gameobject", &frwd::gameobject)
        .field("cam3", &frwd::cam3)
        .field("laser", &frwd::laser)
        .field("laserpoint", &frwd::laserpoint)
        .field("shoot", &frwd::shoot);
}

namespace {

void play_clip(const ObjectRef& holder, const std::string& clip) {
    if (SceneObject* o = holder.get()) {
        if (auto* clips = o->get_component<Animation>()) {
            clips->play(clip);
        }
    }
}

// Toggles the mover component instead of changing its speed, so the configured speed survives a
// stop.
void set_forward_mover(const ObjectRef& holder, bool on) {
    if (SceneObject* o = holder.get()) {
        if (auto* mover = o->get_component<Forwod>()) {
            mover->set_enabled(on);
        }
    }
}

void show(const ObjectRef& holder) {
    if (SceneObject* o = holder.get()) {
        o->set_active(true);
    }
}

}  // namespace

// The copy takes the gunpoint's position and rotation and is scheduled for removal at once, so
// shots don't pile up in the scene. A missing gunpoint or an empty template fires nothing.
void frwd::shot_at(const ObjectRef& gunpoint, const TemplateRef& shot, double lifetime) {
    const SceneObject* at = gunpoint.get();
    if (at == nullptr || shot.empty()) {
        return;
    }
    if (ObjectRef copy = scene().spawn(shot.name, at->position(), at->rotation())) {
        scene().destroy(copy, lifetime);
    }
}

void frwd::on_first_frame() {
    if (auto* input = engine().service<Input>()) {
        input->set_keep_screen_awake(true);
    }
    start_routine("aa", aa());
}

Routine frwd::aa() {
    co_await wait_seconds(9.5);
    if (AudioSource* sound = shoot.get()) {
        sound->play();
    }
    // The sound starts at 9.5 s, half a second ahead of the three shots at 10.0 s.
    co_await wait_seconds(0.5);
    shot_at(enemy1Gunpoint, bullet, kShotSeconds);
    shot_at(enemy2Gunpoint, bullet, kShotSeconds);
    shot_at(enemy3Gunpoint, bullet, kShotSeconds);
    set_forward_mover(robot, true);
    show(gameobject);
    co_await wait_seconds(2.5);
    set_forward_mover(robot, false);
    play_clip(robot, "stunt");
    // The stunt gets one second before the idle clip replaces it; the three falls are staggered at
    // 13.5, 13.6 and 13.8 s.
    co_await wait_seconds(1.0);
    play_clip(enemyanimwala1, "death");
    play_clip(robot, "idle");
    co_await wait_seconds(0.1);
    play_clip(enemyanimwala2, "death");
    co_await wait_seconds(0.2);
    play_clip(enemyanimwala3, "death");
    co_await wait_seconds(2.0);
    show(enemy4);
    shot_at(gunpointenem4, bullet, kShotSeconds);
    play_clip(robot, "turnleft");
    co_await wait_seconds(1.0);
    if (SceneObject* o = gameobject.get()) {
        if (auto* animator = o->get_component<Animator>()) {
            animator->set_enabled(false);
        }
    }
    show(cam3);
    co_await wait_seconds(0.5);
    shot_at(laserpoint, laser, kLaserSeconds);
    // The laser spawns at 17.3 s and lasts 1.5 s, so it is still there when the fourth enemy falls
    // at 17.8 s.
    co_await wait_seconds(0.5);
    play_clip(enemyanimwala4, "death");
}

}  // namespace triform
