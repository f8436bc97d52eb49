/*
 * Plays a scripted battle on two clocks started on the first frame: a repeating volley and a
 * routine of timed phases. The routine sets two flags, and the next volley reads them to choose
 * which guns fire and whether they sound. Aiming happens every frame, apart from firing, so a shot
 * takes the rotation its gunpoint has at that moment. The routine also stops the volleys before
 * the closing sounds and the change of scene.
 */
#include "game/enemies/trailor_script.h"

#include "platform/app/app_services.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace triform {

void trailorScript::reflect(TypeBuilder<trailorScript>& t) {
    t.field("bullet", &trailorScript::bullet)
        .field("sharkgunpoint1", &trailorScript::sharkgunpoint1)
        .field("sharkgunpoint2", &trailorScript::sharkgunpoint2)
        .field("subgunpoint", &trailorScript::subgunpoint)
        .field("SubenemGunpoint", &trailorScript::SubenemGunpoint)
        .field("enemy1Gunpoint", &trailorScript::enemy1Gunpoint)
        .field("enemy2Gunpoint", &trailorScript::enemy2Gunpoint)
        .field("enemy3Gunpoint", &trailorScript::enemy3Gunpoint)
        .field("gunpointenem4", &trailorScript::gunpointenem4)
        .field("robot", &trailorScript::robot)
        .field("enemsubmarine", &trailorScript::enemsubmarine)
        .field("gunshotsound", &trailorScript::gunshotsound)
        .field("landfire", &trailorScript::landfire)
        .field("playsoundnemBullet", &trailorScript::playsoundnemBullet)
        .op("fire2", &trailorScript::fire2)
        .op("Firee", &trailorScript::Firee)
        .op("fireeee", &trailorScript::fireeee);
}

namespace {

constexpr const char* kMenuScene = "Home";

void aim(const ObjectRef& gun, const ObjectRef& target) {
    SceneObject* g = gun.get();
    const SceneObject* t = target.get();
    if (g != nullptr && t != nullptr) {
        g->look_at(t->position());
    }
}

}  // namespace

void trailorScript::on_first_frame() {
    fireeee();
    // phases() cancels the volleys by this same name, so the two strings must stay equal.
    invoke_repeating("fire2", kFirstVolley, kVolleyEvery);
}

void trailorScript::on_frame() {
    for (const ObjectRef* gun : {&sharkgunpoint1, &sharkgunpoint2, &subgunpoint}) {
        aim(*gun, enemsubmarine);
    }
    for (const ObjectRef* gun :
         {&enemy1Gunpoint, &enemy2Gunpoint, &enemy3Gunpoint, &gunpointenem4}) {
        aim(*gun, robot);
    }
}

// Spawns one bullet at the gunpoint and hands it straight to a timed destroy, so nothing here has
// to track it. A missing gunpoint or an empty bullet template skips this shot and leaves the rest
// of the volley alone.
void trailorScript::shot_at(const ObjectRef& gunpoint, double lifetime) {
    const SceneObject* at = gunpoint.get();
    if (at == nullptr || bullet.empty()) {
        return;
    }
    if (ObjectRef copy = scene().spawn(bullet.name, at->position(), at->rotation())) {
        scene().destroy(copy, lifetime);
    }
}

void trailorScript::play_shot_sound() {
    if (SceneObject* o = gunshotsound.get()) {
        if (auto* sound = o->get_component<AudioSource>()) {
            sound->play();
        }
    }
}

void trailorScript::fire2() {
    if (!landfire) {
        // Lifetimes overlap the 0.2 s between volleys: at 0.5 s a gun has two or three bullets
        // alive at once, at 1.2 s about six.
        shot_at(sharkgunpoint1, 0.5);
        shot_at(sharkgunpoint2, 0.5);
        shot_at(subgunpoint, 0.5);
        shot_at(SubenemGunpoint, 1.2);
        play_shot_sound();
        return;
    }
    for (const ObjectRef* gun :
         {&enemy1Gunpoint, &enemy2Gunpoint, &enemy3Gunpoint, &gunpointenem4}) {
        // At 0.1 s a land bullet is due to go before the next volley, 0.2 s later.
        shot_at(*gun, 0.1);
    }
    // Land volleys are silent from 5 s to 6 s, until phases() sets this flag.
    if (playsoundnemBullet) {
        play_shot_sound();
    }
}

void trailorScript::fireeee() {
    if (!is_routine_running("fireeee")) {  // one hand-over to the menu, however often called
        start_routine("fireeee", phases());
    }
}

Routine trailorScript::phases() {
    co_await wait_seconds(5.0);
    landfire = true;
    co_await wait_seconds(1.0);
    playsoundnemBullet = true;
    co_await wait_seconds(8.0);
    // This is 14 s in. The volleys must stop here, or their sounds would run over the three single
    // shots at 16, 16.5 and 17 s.
    cancel_invoke("fire2");
    co_await wait_seconds(2.0);
    play_shot_sound();
    co_await wait_seconds(0.5);
    play_shot_sound();
    co_await wait_seconds(0.5);
    play_shot_sound();
    co_await wait_seconds(3.0);
    // The application services load the menu when they are present; otherwise the engine does it
    // directly, so the scene still ends.
    if (auto* app = engine().service<AppServices>()) {
        app->load_scene(kMenuScene);
    } else {
        engine().load_scene(kMenuScene);
    }
}

}  // namespace triform
