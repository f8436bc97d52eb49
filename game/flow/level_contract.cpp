/*
 * Walks the scene under the play area and collects a text line for each expected object it can't
 * find. Fixed paths are followed child by child from the level object, loosely placed names are
 * searched for anywhere below it, and the advertising object is looked up in the whole scene. The
 * result is empty when nothing is missing, and LevelStartScript::check turns its lines into
 * problem reports.
 */
#include "game/flow/level_contract.h"

#include <string_view>

#include "game/common/find_object.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace triform {
namespace {

// Paths below the play area, each name a child of the one before.
constexpr std::string_view kPaths[] = {
    "General",
    "GameOverManager",
    "RobotHandler",
    "TransformController",
    "TransformController/Robot",
    "TransformController/Robot/RobotCanvas",
    "TransformController/robotShark",
    "TransformController/robotShark/SharkCanvas",
    "TransformController/submarine",
    "TransformController/submarine/CanvasSub",
    "MainCanvas",
    "MainCanvas/CoinCounter (1)",
    "MiniMapCircle",
    "MiniMapCircle/MiniMapCanvas2D",
    "sounds",
    "sounds/gunshot",
    "sounds/run",
    "sounds/waalk",
};

// Found anywhere below the play area, as the behaviours find them.
constexpr std::string_view kNamedBelow[] = {
    "Idle",
    "SciFiWarriorHP",
    "Robot1",
    "joystickRobot",
    "zoomjiystick",
    "joysticck",
    "joystickSubmarine",
    "InstructionsPanel",
    "LevelCompletePanel",
    "LevelFailPanel",
    "PausePanel",
    "RateUsPanel",
};

// Looks at direct children only and returns the first match, so among siblings of the same name
// the later ones are never reached.
SceneObject* child_named(const SceneObject& parent, std::string_view name) {
    for (std::size_t i = 0; i < parent.child_count(); ++i) {
        SceneObject* child = parent.child(i);
        if (child != nullptr && child->name() == name) {
            return child;
        }
    }
    return nullptr;
}

}  // namespace

std::vector<std::string> missing_level_objects(const Scene& scene, const SceneObject& level) {
    std::vector<std::string> missing;
    const std::string base = level.path();
    for (std::string_view path : kPaths) {
        const SceneObject* at = &level;
        std::size_t start = 0;
        // For "TransformController/Robot" the first slash is at 19, so start moves to 20. The next
        // name, "Robot", has no slash, so start becomes 26, past the size of 25, and the loop
        // ends. A failed step leaves a null and ends it early.
        while (at != nullptr && start <= path.size()) {
            const std::size_t slash = path.find('/', start);
            const std::string_view name =
                path.substr(start, slash == std::string_view::npos ? path.npos : slash - start);
            at = child_named(*at, name);
            start = slash == std::string_view::npos ? path.size() + 1 : slash + 1;
        }
        if (at == nullptr) {
            missing.push_back("missing '" + base + "/" + std::string(path) + "'");
        }
    }
    // The depth is not fixed here, so the message shows "..." in place of the parents.
    for (std::string_view name : kNamedBelow) {
        if (FindObject::Find(&level, name) == nullptr) {
            missing.push_back("missing '" + base + "/.../" + std::string(name) + "'");
        }
    }
    if (FindObject::FindInScene(scene, "OrvanAd") == nullptr) {
        missing.push_back("missing 'OrvanAd' (the advertising wrappers)");
    }
    return missing;
}

}  // namespace triform
