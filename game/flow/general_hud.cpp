/*
 * Gathers the HUD objects by name and tag into the controller's own fields, where the pause, shop
 * and completion parts switch them on and off. It has to run before any of those parts, since they
 * act on whatever the lists hold.
 */
#include "game/flow/general_hud.h"

#include <string_view>
#include <utility>

#include "game/common/find_object.h"
#include "game/common/names.h"
#include "game/flow/general.h"
#include "game/player/transform_script.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace triform {

void GeneralHud::collect() {
    Scene& scene = level_.scene();
    level_.minimap = FindObject::FindInScene(scene, object_names::kMiniMap);
    collect_form_canvases();
    const std::vector<SceneObject*> joysticks = scene.find_all_with_tag(tags::kJoystick);
    level_.joysticks = {joysticks.begin(), joysticks.end()};
}

void GeneralHud::collect_form_canvases() {
    // Emptied first, so collecting again neither doubles the entries nor keeps old ones after the
    // early return below.
    level_.canvass.clear();
    SceneObject* controller =
        FindObject::FindInScene(level_.scene(), object_names::kTransformController);
    auto* forms = controller != nullptr ? controller->get_component<TransformScript>() : nullptr;
    if (forms == nullptr) {
        log::error("General: no TransformScript on \"{}\"; the form canvases are not managed",
                   object_names::kTransformController);
        return;
    }
    // Pairs each form object with its canvas name; the pointers refer to fields of the live
    // TransformScript and are used only within this call.
    const std::pair<const ObjectRef*, std::string_view> canvases[] = {
        {&forms->shark, object_names::kSharkCanvas},
        {&forms->submarine, object_names::kSubmarineCanvas},
        {&forms->robot, object_names::kRobotCanvas},
    };
    // A canvas that isn't found is logged and left out, so the list holds between zero and three
    // entries, none of them empty.
    for (const auto& [form, name] : canvases) {
        if (SceneObject* canvas = FindObject::Find(form->get(), name)) {
            level_.canvass.emplace_back(canvas);
        } else {
            log::error("General: form canvas \"{}\" not found under its form object", name);
        }
    }
}

}  // namespace triform
