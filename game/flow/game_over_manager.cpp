/*
 * Freezes the game behind a fail panel after a death and undoes that on a revive. Creation
 * collects the HUD canvases and joysticks, which both paths then switch off and on. Failing and
 * reviving run as named routines that wait once partway, so a revive first stops a fail that is
 * still pending. The static flags are shared state: a revive raises the immunity flag before it
 * clears the death flag, and a last routine lowers immunity again after its delay.
 */
#include "game/flow/game_over_manager.h"

#include <string_view>

#include "game/common/find_object.h"
#include "game/common/names.h"
#include "game/flow/player_death.h"
#include "game/player/robot_handler.h"
#include "game/player/shark.h"
#include "game/player/shark_movement.h"
#include "game/player/submar_handler.h"
#include "game/player/transform_script.h"
#include "platform/audio/audio_runtime.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"

namespace triform {

void GameOverManager::reflect(TypeBuilder<GameOverManager>& t) {
    t.static_field("THIS", &GameOverManager::THIS)
        .static_field("dead", &GameOverManager::dead)
        .static_field("ReviveImmunity", &GameOverManager::ReviveImmunity)
        .field("levelfailpanel", &GameOverManager::levelfailpanel)
        .field("canvass", &GameOverManager::canvass)
        .field("joysticks", &GameOverManager::joysticks)
        .op("Levelfail", &GameOverManager::Levelfail)
        .op("Reviving", &GameOverManager::Reviving);
}

namespace {

using objects::set_active;

constexpr double kImmunitySeconds = 5.0;
constexpr std::string_view kHealthVolume = "Cube";
constexpr std::string_view kSharkModel = "Shark_01";
constexpr std::string_view kLevelFailRoutine = "level_fail";

void set_renderers_enabled(SceneObject& part, bool enabled) {
    // A skinned renderer is a mesh renderer too: this covers both kinds.
    std::vector<MeshRenderer*> renderers;
    part.get_components(renderers);
    for (MeshRenderer* renderer : renderers) {
        renderer->set_enabled(enabled);
    }
}

// Reaches the robot's handler in two ways, through the level object and through the handler's
// static reference. Both may lead to the same handler, in which case it is told to zoom out twice.
void zoom_out_and_stop_fire(Scene& scene) {
    SceneObject* level = FindObject::FindInScene(scene, object_names::kLevel);
    SceneObject* holder =
        level != nullptr ? FindObject::Find(level, object_names::kRobotHandler) : nullptr;
    if (auto* robot = holder != nullptr ? holder->get_component<RobotHandler>() : nullptr) {
        robot->Zoomsout();
    }
    if (RobotHandler* robot = RobotHandler::robotHandler.get()) {
        robot->Stopfire();
        robot->StopfireZoom();
        robot->Zoomsout();
    }
}

}  // namespace

void GameOverManager::on_created() {
    THIS = this;
    // Both lists are rebuilt from nothing, so entries they already held do not mix with the ones
    // found below.
    canvass.clear();
    joysticks.clear();
    SceneObject* controller = FindObject::FindInScene(scene(), object_names::kTransformController);
    auto* forms = controller != nullptr ? controller->get_component<TransformScript>() : nullptr;
    if (forms == nullptr) {
        log::error("GameOverManager: no TransformScript on \"{}\"",
                   object_names::kTransformController);
    } else {
        canvass.emplace_back(FindObject::Find(forms->shark.get(), object_names::kSharkCanvas));
        canvass.emplace_back(
            FindObject::Find(forms->submarine.get(), object_names::kSubmarineCanvas));
        canvass.emplace_back(FindObject::Find(forms->robot.get(), object_names::kRobotCanvas));
    }
    SceneObject* level = FindObject::FindInScene(scene(), object_names::kLevel);
    if (level == nullptr) {
        log::error("GameOverManager: no \"{}\" in the scene", object_names::kLevel);
        // The canvases are already collected by now; a missing level object costs only the
        // joysticks.
        return;
    }
    for (std::string_view name : {object_names::kJoystickRobot, object_names::kJoystickZoom,
                                  object_names::kJoystickShark, object_names::kJoystickSubmarine}) {
        // Find can return null and the entry is added all the same, which is why revive() tests
        // each joystick before using it.
        joysticks.emplace_back(FindObject::Find(level, name));
    }
}

void GameOverManager::Levelfail() {
    start_routine(kLevelFailRoutine, level_fail());
}

void GameOverManager::Reviving() {
    // A level-fail routine still waiting for its frame must not bring the panel back.
    stop_routine(kLevelFailRoutine);
    start_routine("revive", revive());
}

Routine GameOverManager::level_fail() {
    for (const ObjectRef& canvas : canvass) {
        set_active(canvas, false);
    }
    for (const ObjectRef& joystick : joysticks) {
        set_active(joystick, false);
    }
    // The HUD is switched off before this wait and the freeze comes after it. The gap is also
    // where Reviving() can still stop the routine, before sound, time and panel are touched.
    co_await wait_seconds(0.0);
    Audio::set_paused(true);
    // A time scale of 0 stops game time; revive() and General::on_created() set it back to 1.
    engine().set_time_scale(0.0f);
    set_active(levelfailpanel, true);
}

// Models, bars, immunity and HUD are restored before the first wait, while the panel is still up.
// Sound, the panel and the death flag follow after it.
Routine GameOverManager::revive() {
    restore_form_models();
    fill_every_bar();
    // Immunity goes up before the time scale returns to 1, so game time does not run without it.
    ReviveImmunity = true;
    for (const ObjectRef& canvas : canvass) {
        set_active(canvas, true);
    }
    for (const ObjectRef& joystick : joysticks) {
        SceneObject* o = joystick.get();
        // The zoom joystick stays hidden because the player comes back zoomed out, as
        // zoom_out_and_stop_fire() arranges below.
        if (o != nullptr && o->name() != object_names::kJoystickZoom) {
            o->set_active(true);
        }
    }
    engine().set_time_scale(1.0f);
    co_await wait_seconds(0.0);
    Audio::set_paused(false);
    set_active(levelfailpanel, false);
    // The flag stays true across the wait above while immunity is already on, so the two overlap
    // and leave no gap between them.
    dead = false;
    if (SceneObject* map = FindObject::FindInScene(scene(), object_names::kMiniMap)) {
        if (SceneObject* map_canvas = FindObject::Find(map, object_names::kMiniMapCanvas)) {
            map_canvas->set_active(true);
        }
    }
    zoom_out_and_stop_fire(scene());
    // The five seconds count from here, not from where the flag was raised, so the protection
    // lasts slightly longer than five seconds.
    start_routine("immunity", immunity());
}

Routine GameOverManager::immunity() {
    co_await wait_seconds(kImmunitySeconds);
    ReviveImmunity = false;
}

// Walks the direct children of each body and enables their renderers, except on the child named
// "Cube", whose renderers are left as they are. A missing Submarine handler or body is skipped
// quietly, and the Shark is still restored.
void GameOverManager::restore_form_models() {
    // The Shark and the Submarine hid their models when they died; show them again.
    if (SubmarHandler* submarine = SubmarHandler::subHandler.get()) {
        if (SceneObject* body = submarine->submarine.get()) {
            for (std::size_t i = 0; i < body->child_count(); ++i) {
                SceneObject* part = body->child(i);
                if (part != nullptr && part->name() != kHealthVolume) {
                    set_renderers_enabled(*part, true);
                }
            }
        }
    }
    if (SharkMovement* shark_handler = SharkMovement::sharkHandler.get()) {
        SceneObject* holder = shark_handler->shark.get();
        Shark* shark = holder != nullptr ? holder->get_component<Shark>() : nullptr;
        // The body is three steps away: the handler's shark object, the Shark component on it,
        // then that component's Shaark. A break after the handler is logged and ends only this
        // method; revive() goes on.
        SceneObject* body = shark != nullptr ? shark->Shaark.get() : nullptr;
        if (body == nullptr) {
            log::error("GameOverManager: SharkMovement on '{}' reaches no Shark body",
                       shark_handler->object().path());
            return;
        }
        for (std::size_t i = 0; i < body->child_count(); ++i) {
            SceneObject* part = body->child(i);
            if (part == nullptr) {
                continue;
            }
            if (part->name() == kSharkModel) {
                // An inactive object draws nothing even with its renderers enabled, so the model
                // object is switched on as well.
                part->set_active(true);
            }
            if (part->name() != kHealthVolume) {
                set_renderers_enabled(*part, true);
            }
        }
    }
}

void GameOverManager::fill_every_bar() {
    SceneObject* controller = FindObject::FindInScene(scene(), object_names::kTransformController);
    if (controller == nullptr) {
        return;
    }
    std::vector<PlayerDeath*> healths;
    // The true argument takes in inactive objects; without it the forms not in use would keep
    // their old bars.
    controller->get_components_in_children(healths, true);
    for (PlayerDeath* health : healths) {
        // A form without a bar image is skipped; 1.0 is a full bar.
        if (Image* bar = health->health_bar_image()) {
            bar->set_fill_amount(1.0f);
        }
    }
}

}  // namespace triform
