/*
 * Loads the build's scenes one after another into the game's engine and notes how each one's baked
 * navigation stands. With write set, survey_nav_bakes also saves or deletes the bake files. Its
 * results go one at a time to stale_bake_error, which words them for printing.
 */
#include "app/nav_bakes.h"

#include <fmt/format.h>

#include <system_error>

#include "app/game_app.h"

namespace triform {

std::vector<SceneBake> survey_nav_bakes(GameApp& game, bool write) {
    std::vector<SceneBake> bakes;
    Engine& engine = game.engine();
    for (const std::string& name : game.content().scene_names()) {
        SceneBake& bake = bakes.emplace_back();
        bake.scene = name;
        bake.file = game.content().scene_companion_file(name, ".navmesh");
        // A scene that fails here keeps the NotNeeded state, for which stale_bake_error returns
        // empty, so callers must read error as well.
        if (!engine.load_scene_now(name)) {
            bake.error = fmt::format("scene '{}' did not load", name);
            continue;
        }
        const NavigationSystem* navigation = engine.scene()->system<NavigationSystem>();
        if (navigation != nullptr) {
            bake.state = navigation->bake_state();
        }
        if (!write) {
            continue;
        }
        if (navigation != nullptr && navigation->mesh() != nullptr) {
            // When the write fails, the state stays as surveyed.
            if (navigation->write_bake(bake.error)) {
                bake.state = NavBakeState::Fresh;
            }
        } else {
            // The error_code form does not throw, and a file that was never there is no error.
            std::error_code ec;
            std::filesystem::remove(bake.file, ec);  // a scene that lost its agents
        }
    }
    engine.unload_scene();
    return bakes;
}

std::string stale_bake_error(const SceneBake& bake) {
    if (bake.state != NavBakeState::Stale && bake.state != NavBakeState::Missing) {
        return {};
    }
    return fmt::format(
        "{}: the baked navigation of scene '{}' is {} (the scene's static geometry or the nav "
        "mesh settings changed); run `triform bake` and commit the .navmesh files",
        bake.file.string(), bake.scene, to_string(bake.state));
}

}  // namespace triform
