/*
 * Spawns the shop once and then opens and closes it by switching its holder, the level's main
 * canvas, the minimap's canvas and the form canvases in opposite directions. Closing also puts the
 * Robot back in its mode. Each helper looks up its object, and when that is missing logs it and
 * returns, so the remaining steps still run.
 */
#include "game/flow/general_shop.h"

#include <glm/gtc/quaternion.hpp>
#include <string_view>

#include "game/common/find_object.h"
#include "game/common/names.h"
#include "game/flow/general.h"
#include "game/player/robot_handler.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"

namespace triform {

namespace {

const glm::vec3 kShopPosition{0.0f, -3000.0f, 0.0f};
constexpr std::string_view kShopHolder = "Holder";

}  // namespace

// Must come before open() or close(), which find the shop in the scene by its tag. It takes the
// level object's rotation.
void GeneralShop::spawn() {
    level_.scene().spawn(resource_names::kShop, kShopPosition, level_.object().rotation());
}

void GeneralShop::open() {
    level_.engine().set_time_scale(0.0f);
    objects::set_all_active(level_.canvass, false);
    set_holder_active(true);
    set_level_main_canvas_active(false);
    set_minimap_canvas_enabled(false);
}

void GeneralShop::close() {
    level_.engine().set_time_scale(1.0f);
    objects::set_all_active(level_.canvass, true);
    set_holder_active(false);
    set_level_main_canvas_active(true);
    restore_robot();
    set_minimap_canvas_enabled(true);
}

void GeneralShop::restore_robot() {
    RobotHandler* robot = RobotHandler::robotHandler.get();
    if (robot == nullptr) {
        log::error("General: no live RobotHandler to restore after the shop closed");
        return;
    }
    // Zoomsout() is called even when the Robot was not zoomed, to set normal mode again.
    if (!robot->zoomed) {
        robot->Zoomsout();
        return;
    }
    // The shop left the zoom turn on the bodies: undo it before zoom mode turns them again, so
    // turns never pile up.
    for (const ObjectRef& body : {robot->robot2, robot->robot3}) {
        if (body) {
            // The identity rotation, with w first. It replaces the body's rotation outright
            // instead of turning it back by an angle.
            body->set_rotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        }
    }
    robot->Zoomshoot();
}

// The tagged shop object itself stays active; only its holder is switched, so the next lookup by
// tag starts from the same object.
void GeneralShop::set_holder_active(bool active) {
    SceneObject* shop = level_.scene().find_with_tag(tags::kShop);
    SceneObject* holder = FindObject::Find(shop, kShopHolder);
    if (holder == nullptr) {
        log::error("General: no \"{}\" under the \"{}\"-tagged shop", kShopHolder, tags::kShop);
        return;
    }
    holder->set_active(active);
}

// Two lookups: the level object in the scene, then the canvas beneath it, so a canvas of the same
// name elsewhere isn't taken.
void GeneralShop::set_level_main_canvas_active(bool active) {
    SceneObject* main_canvas = FindObject::Find(
        FindObject::FindInScene(level_.scene(), object_names::kLevel), object_names::kMainCanvas);
    if (main_canvas == nullptr) {
        log::error("General: no \"{}\" under \"{}\"", object_names::kMainCanvas,
                   object_names::kLevel);
        return;
    }
    main_canvas->set_active(active);
}

// Switches the canvas component and not its object, so the minimap object's own active state is
// left alone.
void GeneralShop::set_minimap_canvas_enabled(bool enabled) {
    auto* canvas =
        level_.minimap ? level_.minimap->get_component_in_children<Canvas>(true) : nullptr;
    if (canvas == nullptr) {
        log::error("General: no canvas on \"{}\"", object_names::kMiniMap);
        return;
    }
    canvas->set_enabled(enabled);
}

}  // namespace triform
