#include "game/player/laser_script.h"

#include <limits>

#include "platform/physics/physics_queries.h"

namespace triform {

namespace {
constexpr float kOpenSkyReach = 5000.0f;
}  // namespace

void LaserScript::reflect(TypeBuilder<LaserScript>& t) {
    t.field("lr", &LaserScript::lr);
}

void LaserScript::on_first_frame() {
    lr = object().get_component<LineRenderer>();
}

void LaserScript::on_frame() {
    LineRenderer* line = lr.get();
    if (line == nullptr) {
        return;
    }
    SceneObject& beam = object();
    const glm::vec3 origin = beam.position();
    const glm::vec3 direction = beam.forward();
    if (line->points.size() < 2) {
        line->points.resize(2);
    }
    line->points[0] = origin;
    // Invisible volumes (water, sensors) do not stop the beam.
    const auto hit =
        physics::raycast(scene(), origin, direction, std::numeric_limits<float>::infinity(),
                         kDefaultRaycastLayers, /*ignore_triggers=*/true);
    // Into open sky the far end is the direction itself scaled out, far beyond the view.
    line->points[1] = hit ? hit->point : direction * kOpenSkyReach;
}

}  // namespace triform
