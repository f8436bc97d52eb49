#pragma once
// Baked navigation for every scene of the build: `triform bake` writes each scene's nav mesh
// beside the scene, `triform check` reports bakes that no longer match their scenes. Both
// start each scene the way the game does (created and enabled calls, no frame), so the
// geometry they key on is the geometry the game sees at load.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/nav/navigation_system.h"

namespace triform {

class GameApp;

struct SceneBake {
    std::string scene;
    NavBakeState state = NavBakeState::NotNeeded;
    std::filesystem::path file;  // where the scene's bake lives
    std::string error;           // the scene did not load, or the bake could not be written
};

// Starts every scene in turn; with `write`, bakes each scene that has a nav mesh (an unchanged
// file is left alone) and removes the bake of a scene that no longer needs one.
std::vector<SceneBake> survey_nav_bakes(GameApp& game, bool write);

// The line `triform check` prints for a bake that needs `triform bake`, or empty.
std::string stale_bake_error(const SceneBake& bake);

}  // namespace triform
