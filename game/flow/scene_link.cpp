/*
 * Loads the scene named in a field when Open runs, through the app services where that service is
 * registered and straight through the engine otherwise. An empty name is reported by check and
 * refused again in Open.
 */
#include "game/flow/scene_link.h"

#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace triform {

void SceneLink::reflect(TypeBuilder<SceneLink>& t) {
    t.field("scene", &SceneLink::scene).op("Open", &SceneLink::Open).check(&SceneLink::check);
}

void SceneLink::check(std::vector<std::string>& problems) const {
    if (scene.empty()) {
        problems.push_back("scene: no scene named");
    }
}

void SceneLink::Open() {
    if (scene.empty()) {
        log::error("SceneLink on '{}': field 'scene' is empty", object().path());
        return;
    }
    if (auto* app = engine().service<AppServices>()) {
        app->load_scene(scene);
    } else {
        engine().load_scene(scene);
    }
}

}  // namespace triform
