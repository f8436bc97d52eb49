/*
 * Turns enemy bullet hits into health loss and runs the death that follows. A trigger only sets a
 * flag; the next frame takes the damage off the bar's fill, which is the health itself, and starts
 * the death when the fill reaches zero. The death picks its effects from the form's root name,
 * waits for them, then fails the level and shows the interstitial. All forms share
 * GameOverManager's static dead and ReviveImmunity flags, so one death blocks another until dead
 * is cleared.
 */
#include "game/flow/player_death.h"

#include <optional>
#include <string_view>

#include "game/common/find_object.h"
#include "game/common/form.h"
#include "game/common/names.h"
#include "game/flow/game_over_manager.h"
#include "game/flow/interstitial_ads.h"
#include "game/flow/stored_progress.h"
#include "game/player/robot_handler.h"
#include "game/player/shark_movement.h"
#include "game/player/submar_handler.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/mesh_renderer.h"
#include "platform/store/current_store.h"
#include "platform/ui/image.h"

namespace triform {

void PlayerDeath::reflect(TypeBuilder<PlayerDeath>& t) {
    t.field("Player", &PlayerDeath::Player)
        .field("animationPlayer", &PlayerDeath::animationPlayer)
        .field("animationPlayer2", &PlayerDeath::animationPlayer2)
        .field("animationPlayer3", &PlayerDeath::animationPlayer3)
        .field("explosionSharkOnly", &PlayerDeath::explosionSharkOnly)
        .field("minimap", &PlayerDeath::minimap)
        .field("healthbar", &PlayerDeath::healthbar)
        .field("explosionsound", &PlayerDeath::explosionsound)
        .field("hitsound", &PlayerDeath::hitsound)
        .field("deathsound", &PlayerDeath::deathsound)
        .field("canvass", &PlayerDeath::canvass)
        .field("joysticks", &PlayerDeath::joysticks)
        .field("xyz", &PlayerDeath::xyz);
}

namespace {

using objects::set_active;

// Twenty hits empty a full bar.
constexpr float kBulletDamage = 0.05f;
// Five of these steps make up for one hit of 0.05. They come 30 s apart, so the fifth follows the
// first by 120 s.
constexpr float kRegenerationStep = 0.01f;
constexpr double kRegenerationPeriodSeconds = 30.0;
// Every form's death shows for a second; the Submarine sinks half a second longer and the
// Robot's death clip plays two seconds more before the level-fail panel.
constexpr double kDeathDelaySeconds = 1.0;
constexpr double kSubmarineExtraSeconds = 0.5;
constexpr double kRobotClipSeconds = 2.0;
constexpr std::string_view kTitanDeathClip = "death";
constexpr std::string_view kAnimatorDeathState = "Death";
constexpr std::string_view kSharkModel = "Shark_01";

// An unset source, a disabled one and one on an inactive object are all passed over quietly.
void play_if_on(const Ref<AudioSource>& source) {
    if (AudioSource* sound = source.get(); sound != nullptr && sound->is_active_and_enabled()) {
        sound->play();
    }
}

std::string_view name_of(const ObjectRef& object) {
    const SceneObject* o = object.get();
    return o != nullptr ? std::string_view(o->name()) : std::string_view{};
}

void fail_level() {
    if (GameOverManager* manager = GameOverManager::THIS.get()) {
        manager->Levelfail();
    } else {
        log::error("PlayerDeath: no live GameOverManager to fail the level");
    }
}

// The advertisement is optional: when the object or its component is absent, the death simply ends
// without one.
void show_interstitial(Scene& scene) {
    SceneObject* ads = FindObject::FindInScene(scene, object_names::kAds);
    if (auto* interstitial = ads != nullptr ? ads->get_component<InterstitialAds>() : nullptr) {
        interstitial->ShowInter();
    }
}

}  // namespace

Image* PlayerDeath::health_bar_image() const {
    SceneObject* bar = healthbar.get();
    return bar != nullptr ? bar->get_component_in_children<Image>(true) : nullptr;
}

void PlayerDeath::on_first_frame() {
    // The flag is static and outlives the scene. Left set from an earlier death, it would keep
    // on_frame from calling die() in this run.
    GameOverManager::dead = false;
    if (health_bar_image() == nullptr) {
        log::error(
            "PlayerDeath on \"{}\": field healthbar carries no Image; this form takes no "
            "damage",
            object().name());
    }
    // The bodies are looked up by name below the level, replacing whatever the scene data put in
    // these fields.
    SceneObject* level = FindObject::FindInScene(scene(), object_names::kLevel);
    if (level == nullptr) {
        log::error("PlayerDeath on \"{}\": no \"{}\" in the scene", object().name(),
                   object_names::kLevel);
        return;
    }
    animationPlayer = FindObject::Find(level, object_names::kTitanBody);
    animationPlayer2 = FindObject::Find(level, object_names::kDefenderBody);
    animationPlayer3 = FindObject::Find(level, object_names::kDestroyerBody);
}

// Only records the hit, leaving the damage to on_frame. Two bullets arriving before the next frame
// therefore drain 0.05 once, though both are destroyed.
void PlayerDeath::on_trigger_begin(const CollisionInfo& info) {
    SceneObject* other = info.other.get();
    if (other == nullptr || other->tag() != tags::kEnemyBullet) {
        return;
    }
    xyz = true;
    scene().destroy(*other);
}

void PlayerDeath::on_frame() {
    Image* bar = health_bar_image();
    if (bar == nullptr) {
        return;
    }
    // The refill comes before the damage. A hit during immunity takes the bar from 1.0 to 0.95 and
    // the next frame fills it again, so the bar can't reach zero while the flag is set.
    if (GameOverManager::ReviveImmunity) {
        bar->set_fill_amount(1.0f);
    }
    if (xyz) {
        // Ownership is read at each hit, so regeneration bought during a level starts with the
        // next hit that lands.
        if (current_store().get_int(stored_keys::kHealthRegen, 0) == 1) {
            start_routine("regeneration", regeneration());
        }
        bar->set_fill_amount(bar->fill_amount() - kBulletDamage);
        xyz = false;
        play_if_on(hitsound);
    }
    // The bar stays empty for many frames while the death plays, and the dead flag keeps die()
    // from running again in each of them.
    if (bar->fill_amount() <= 0.0f) {
        if (!GameOverManager::dead) {
            die();
        }
    } else {
        // Runs on every frame with health left, so refilling the bar also clears an explosion
        // still on show.
        set_active(explosionSharkOnly, false);
    }
}

// The flag is set first, before any effect starts. A root name that matches no form gets no
// effects, but the death routine still runs and the level still fails.
void PlayerDeath::die() {
    GameOverManager::dead = true;
    const std::optional<Form> form = form_of_root_name(name_of(Player));
    if (form == Form::Robot) {
        // Only the body now active in the hierarchy gets its death. This one plays a clip through
        // Animation, while the other two enter a state of their Animator.
        if (SceneObject* titan = animationPlayer.get(); titan && titan->active_in_hierarchy()) {
            if (auto* clips = titan->get_component<Animation>()) {
                clips->play(std::string(kTitanDeathClip));
            }
        }
        for (const ObjectRef* body : {&animationPlayer2, &animationPlayer3}) {
            if (SceneObject* o = body->get(); o && o->active_in_hierarchy()) {
                if (auto* animator = o->get_component<Animator>()) {
                    animator->play(std::string(kAnimatorDeathState));
                }
            }
        }
        play_if_on(deathsound);
    } else if (form && is_water_form(*form)) {
        set_active(explosionSharkOnly, true);
        if (AudioSource* sound = explosionsound.get()) {
            sound->set_enabled(true);
        }
    }
    start_routine("death", death());
}

// The level fails after 1 s for the Shark, 1.5 s for the Submarine and 3 s for the Robot. Firing
// stops and the HUD goes before the first wait, so neither carries on while the death plays.
Routine PlayerDeath::death() {
    // All three handlers are told to stop, whichever form died; one with no live instance is
    // skipped.
    if (RobotHandler* robot = RobotHandler::robotHandler.get()) {
        robot->Stopfire();
        robot->StopfireZoom();
        robot->Zoomsout();
    }
    if (SubmarHandler* submarine = SubmarHandler::subHandler.get()) {
        submarine->Stopfire();
    }
    if (SharkMovement* shark = SharkMovement::sharkHandler.get()) {
        shark->Stopfire();
    }
    set_active(minimap, false);
    for (const ObjectRef& canvas : canvass) {
        set_active(canvas, false);
    }
    for (const ObjectRef& joystick : joysticks) {
        set_active(joystick, false);
    }
    co_await wait_seconds(kDeathDelaySeconds);
    const std::optional<Form> form = form_of_root_name(name_of(Player));
    if (form == Form::Submarine) {
        co_await wait_seconds(kSubmarineExtraSeconds);
    }
    // Undoes what die() switched on for the water forms, ready for another death after a revive.
    if (AudioSource* sound = explosionsound.get()) {
        sound->set_enabled(false);
    }
    set_active(explosionSharkOnly, false);
    if (form && is_water_form(*form)) {
        hide_form_model();
    }
    if (form == Form::Robot) {
        co_await wait_seconds(kRobotClipSeconds);
    }
    // The failure comes before the advertisement, so the level ends even when no advertisement can
    // be shown.
    fail_level();
    show_interstitial(scene());
}

// Both branches must wait, or the endless loop would never hand control back. A full or missing
// bar is checked again every frame, so the first step after a hit comes promptly and only the
// later ones are 30 s apart.
Routine PlayerDeath::regeneration() {
    for (;;) {
        Image* bar = health_bar_image();
        if (bar != nullptr && bar->fill_amount() < 1.0f) {
            bar->set_fill_amount(bar->fill_amount() + kRegenerationStep);
            co_await wait_seconds(kRegenerationPeriodSeconds);
        } else {
            co_await wait_frame();
        }
    }
}

// Goes through the root's direct children and leaves the root itself active. The shark model is
// deactivated as a whole; for the other parts only the mesh renderers on the child itself are
// disabled, so their objects stay active.
void PlayerDeath::hide_form_model() {
    SceneObject* form = Player.get();
    if (form == nullptr) {
        return;
    }
    for (std::size_t i = 0; i < form->child_count(); ++i) {
        SceneObject* part = form->child(i);
        if (part == nullptr) {
            continue;
        }
        if (part->name() == kSharkModel) {
            part->set_active(false);
        }
        // A skinned renderer is a mesh renderer too: this covers both kinds.
        std::vector<MeshRenderer*> renderers;
        part->get_components(renderers);
        for (MeshRenderer* renderer : renderers) {
            renderer->set_enabled(false);
        }
    }
}

}  // namespace triform
