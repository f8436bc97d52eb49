#pragma once
// The game fixture with what the AI tests stand on: a floor box the nav mesh is built from,
// walls, tagged targets with colliders, and counters for the framework's notifications.
#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>

#include <cmath>
#include <map>
#include <string>
#include <string_view>

#include "game/enemies/ai/actor_movement_controller.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"
#include "support/game_fixture.h"

namespace triform::ai_test {

inline constexpr float kFrame = 1.0f / 60.0f;

class AiScene : public GameFixture {
  protected:
    AiScene() { log::set_console_enabled(false); }

    SceneObject& add_box(const std::string& name, const glm::vec3& center, const glm::vec3& size) {
        SceneObject& object = create(name);
        object.set_position(center);
        object.add_component<BoxCollider>().size = size;
        return object;
    }
    // A 40 x 40 floor whose top is at y = 0.
    void add_floor() { add_box("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f}); }

    // A solid "Player"-tagged box the sensors can notice; a kinematic body, as the player's
    // own mover is, so it pairs with the sensors' volumes even while it stands still.
    SceneObject& add_player_target(const glm::vec3& position) {
        SceneObject& target = add_box("PlayerTarget", position, {0.5f, 0.5f, 0.5f});
        target.set_tag("Player");
        auto& body = target.add_component<RigidBody>();
        body.is_kinematic = true;
        body.use_gravity = false;
        return target;
    }
};

// Counts a movement controller's property notifications by name, and its start and stop.
struct NotificationLog {
    explicit NotificationLog(ActorMovementController& controller) {
        controller.PropertyChanged.connect([this](ActorMovementController&, std::string_view name) {
            ++by_name[std::string(name)];
            order += std::string(name) + " ";
        });
        controller.StartMoving.connect([this] { ++starts; });
        controller.StopMoving.connect([this] { ++stops; });
    }
    int count(const std::string& name) const {
        auto it = by_name.find(name);
        return it == by_name.end() ? 0 : it->second;
    }
    std::map<std::string, int> by_name;
    std::string order;
    int starts = 0;
    int stops = 0;
};

// A point at `distance` from the origin, `degrees` to the right of +z, on the ground plane.
inline glm::vec3 at_bearing(float degrees, float distance, float height = 0.0f) {
    const float r = glm::radians(degrees);
    return {distance * std::sin(r), height, distance * std::cos(r)};
}

}  // namespace triform::ai_test
