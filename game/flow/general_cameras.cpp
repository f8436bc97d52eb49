#include "game/flow/general_cameras.h"

#include "game/common/find_object.h"
#include "game/flow/general.h"
#include "game/player/water_trigger.h"
#include "platform/core/scene_object.h"

namespace triform {

namespace {

// Every camera button cycles through five cameras, however many the set holds.
constexpr int kCamerasPerSet = 5;

}  // namespace

void GeneralCameras::next(const std::vector<ObjectRef>& cameras, int& count) {
    objects::set_active(level_.map, false);
    count = (count + 1) % kCamerasPerSet;
    const auto selected = static_cast<std::size_t>(count);
    if (selected >= cameras.size()) {
        // A set of fewer than five has no camera at this index: keep the one showing rather
        // than leave the set without any.
        return;
    }
    for (std::size_t i = 0; i < cameras.size(); ++i) {
        objects::set_active(cameras[i], i == selected);
    }
}

void GeneralCameras::update_clear() const {
    const CameraClear clear =
        WaterTrigger::activesunbtn ? CameraClear::SolidColor : CameraClear::Skybox;
    set_selected_clear(level_.obj1cammarr, level_.cam1count, clear);
    set_selected_clear(level_.obj2cammarr, level_.cam2count, clear);
    set_selected_clear(level_.obj3cammarr, level_.cam3count, clear);
}

void GeneralCameras::set_selected_clear(const std::vector<ObjectRef>& cameras, int count,
                                        CameraClear clear) {
    if (count < 0 || static_cast<std::size_t>(count) >= cameras.size()) {
        return;
    }
    if (SceneObject* holder = cameras[static_cast<std::size_t>(count)].get()) {
        if (auto* camera = holder->get_component_in_children<Camera>(true)) {
            camera->clear_flags = clear;
        }
    }
}

}  // namespace triform
