#pragma once
// What a level scene must hold for its behaviours to run: the objects below the play area
// "level" that the level controller, the forms, the shop, the death and revive and the intro
// find by name, and the advertising wrappers beside it. `triform check` reports each one that
// is missing by its path, so a broken level fails there and never at run time.
#include <string>
#include <vector>

namespace triform {

class SceneObject;
class Scene;

// One line per missing object, naming its path (for example
// "missing 'PlayerRig/level/TransformController/Robot/RobotCanvas'").
std::vector<std::string> missing_level_objects(const Scene& scene, const SceneObject& level);

}  // namespace triform
