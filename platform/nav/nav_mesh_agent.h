#pragma once
// A walker that finds its way over the scene's nav mesh. The scene's NavigationSystem moves
// it with the crowd once per frame in scaled time and, when asked, writes the crowd's
// position and facing back to the object. Game code reads next_position() to drive the
// object itself when updatePosition is off; the agent then walks on without being pulled
// back by the object.
//
// Fields: speed (units/s), angularSpeed (degrees/s), acceleration (units/s^2),
// stoppingDistance, radius, height, updatePosition, updateRotation, enabled; speed, angular
// speed, acceleration, radius and height take effect at once when changed while walking.
#include <glm/vec3.hpp>

#include <optional>

#include "platform/core/component.h"
#include "platform/core/type_builder.h"
#include "platform/nav/nav_crowd.h"

namespace triform {

class NavigationSystem;

class NavMeshAgent : public Component {
  public:
    bool update_position = true;
    bool update_rotation = true;
    float stopping_distance = 0.0f;  // within this path distance of the destination it halts

    static void reflect(TypeBuilder<NavMeshAgent>& t);

    float speed() const { return speed_; }
    void set_speed(float speed);
    float angular_speed() const { return angular_speed_; }
    void set_angular_speed(float degrees_per_second);
    float acceleration() const { return acceleration_; }
    void set_acceleration(float acceleration);
    float radius() const { return radius_; }
    void set_radius(float radius);
    float height() const { return height_; }
    void set_height(float height);
    bool enabled_field() const { return enabled(); }
    void set_enabled_field(bool enabled) { set_enabled(enabled); }

    // Plans a path to the point on the mesh nearest `target`. False, and nothing changes,
    // when the agent or the target is off the mesh. A stopped agent keeps standing until
    // resume().
    bool set_destination(glm::vec3 target);
    // The destination last set (snapped onto the mesh), or where the agent is without one.
    glm::vec3 destination() const;
    bool has_destination() const { return destination_.has_value(); }
    // Drops the destination; the agent brakes.
    void reset_path();

    // Brakes and holds still, keeping the destination; resume() walks on to it.
    void stop();
    void resume();
    bool is_stopped() const { return stopped_; }
    void set_stopped(bool stopped);

    // Teleports to the mesh point nearest `position` (object included when updatePosition
    // is on); false when that is off the mesh or the agent is not on one.
    bool warp(glm::vec3 position);

    bool is_on_nav_mesh() const;
    // Path distance left: 0 without a destination, infinite while off the mesh or while the
    // path is being searched.
    float remaining_distance() const;
    glm::vec3 velocity() const;
    // Where the agent is in the crowd, whether or not it moves its object.
    glm::vec3 next_position() const;
    // A path to the destination has been found (complete or partial).
    bool has_path() const;
    bool path_pending() const;
    nav::PathStatus path_status() const;

    void on_created() override;
    void on_enabled() override;
    void on_disabled() override;

  private:
    friend class NavigationSystem;

    nav::AgentParams crowd_params() const;
    nav::NavCrowd* crowd() const;

    float speed_ = 3.5f;
    float angular_speed_ = 120.0f;
    float acceleration_ = 8.0f;
    float radius_ = 0.5f;
    float height_ = 2.0f;

    NavigationSystem* system_ = nullptr;
    nav::AgentId id_;                       // valid while the agent is in the crowd
    std::optional<glm::vec3> destination_;  // snapped onto the mesh
    bool stopped_ = false;
    float applied_speed_ = 3.5f;  // the crowd's top speed now: lower while braking to arrive
    bool arrived_ = false;        // halted within stoppingDistance of the destination
    std::optional<glm::vec3> written_position_;  // what the system last put on the object
};

}  // namespace triform
