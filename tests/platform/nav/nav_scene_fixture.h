#pragma once
// A scene run through real engine frames with physics and navigation installed: the wall
// level built from box colliders (a 40x1x40 floor box and the wall of nav_test_level.h),
// agents on objects, and helpers that step simulated time at 60 frames a second.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "nav_test_level.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/nav/nav_module.h"
#include "platform/nav/navigation_system.h"
#include "platform/physics/physics_module.h"
#include "platform/physics/primitive_colliders.h"

namespace triform::nav::test {

inline constexpr float kFrame = 1.0f / 60.0f;

class NavSceneFixture : public testing::Test {
  protected:
    NavSceneFixture() {
        log::set_console_enabled(false);
        log::clear_recorded();
        register_physics_types();
        register_nav_types();
        install_physics(engine_);
        install_navigation(engine_);
        owner_ = engine_.make_scene("nav");
        scene_ = owner_.get();
    }

    SceneObject& add_box(const std::string& name, const glm::vec3& center, const glm::vec3& size) {
        SceneObject& object = scene_->create_object(name);
        object.set_position(center);
        object.add_component<BoxCollider>().size = size;
        return object;
    }

    void build_wall_level() {
        add_box("Floor", {0.0f, -0.5f, 0.0f}, {40.0f, 1.0f, 40.0f});
        add_box("Wall", {(kWallMinX + kWallMaxX) * 0.5f, kWallHeight * 0.5f, 0.0f},
                {kWallMaxX - kWallMinX, kWallHeight, 2.0f * kWallHalfThickness});
    }

    NavMeshAgent& add_agent(const std::string& name, const glm::vec3& position) {
        SceneObject& object = scene_->create_object(name);
        object.set_position(position);
        return object.add_component<NavMeshAgent>();
    }

    void start() { engine_.adopt_scene(std::move(owner_)); }

    void step_frames(int frames) {
        for (int i = 0; i < frames; ++i) {
            engine_.step(kFrame);
        }
    }
    void step_seconds(float seconds) {
        step_frames(static_cast<int>(std::lround(seconds / kFrame)));
    }

    // Steps frames until `done` holds (checked after each frame); the simulated seconds it
    // took, or a negative value when `limit` seconds pass first.
    float run_until(const std::function<bool()>& done, float limit) {
        const int frames = static_cast<int>(limit / kFrame);
        for (int i = 1; i <= frames; ++i) {
            engine_.step(kFrame);
            if (done()) {
                return static_cast<float>(i) * kFrame;
            }
        }
        return -1.0f;
    }

    static bool arrived(const NavMeshAgent& agent) {
        return agent.remaining_distance() < 0.05f && glm::length(agent.velocity()) < 0.05f;
    }

    NavigationSystem& navigation() { return *scene_->system<NavigationSystem>(); }

    Engine engine_;
    std::unique_ptr<Scene> owner_;
    Scene* scene_ = nullptr;
};

inline float yaw_of(const SceneObject& object) {
    const glm::vec3 f = object.forward();
    return glm::degrees(std::atan2(f.x, f.z));
}

inline float horizontal_distance(const glm::vec3& a, const glm::vec3& b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace triform::nav::test
