/*
 * Takes the total once from the scene's tags and compares it with the static count that the
 * enemies raise.
 */
#include "game/flow/general_counter.h"

#include <fmt/format.h>

#include <vector>

#include "game/common/names.h"
#include "game/flow/general.h"
#include "platform/core/scene.h"

namespace triform {

void GeneralCounter::start() {
    const std::vector<SceneObject*> enemies = level_.scene().find_all_with_tag(tags::kEnemy);
    level_.enemies = {enemies.begin(), enemies.end()};
    General::countLeftEnemies = 0;
}

void GeneralCounter::show() const {
    if (level_.enemiesNumtext) {
        level_.enemiesNumtext->text =
            fmt::format("{} / {}", General::countLeftEnemies, level_.enemies.size());
    }
}

// With no tagged enemies the total is 0, so 0 >= 0 is true at once; with five, a count of 6 still
// passes.
bool GeneralCounter::all_destroyed() const {
    return General::countLeftEnemies >= static_cast<int>(level_.enemies.size());
}

}  // namespace triform
