#pragma once
// A simulated body. It takes the shape of the first enabled collider on its object (other
// colliders there follow the object as kinematic parts); without a collider it still moves
// but touches nothing. A kinematic body follows its object like a moved collider. Dynamic
// bodies write their pose back to the object after each physics step.
#include <glm/vec3.hpp>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/type_builder.h"

namespace triform {

class PhysicsWorld;
struct RigidBodyState;

enum class ForceMode {
    Force,           // mass * distance / time^2, spread over the next step
    Acceleration,    // distance / time^2, ignores mass
    Impulse,         // mass * distance / time, changes the velocity at once
    VelocityChange,  // distance / time, ignores mass
};

template <>
struct EnumNames<ForceMode> {
    static constexpr std::pair<ForceMode, const char*> values[] = {
        {ForceMode::Force, "Force"},
        {ForceMode::Acceleration, "Acceleration"},
        {ForceMode::Impulse, "Impulse"},
        {ForceMode::VelocityChange, "VelocityChange"}};
};

class RigidBody : public Component {
  public:
    RigidBody();
    ~RigidBody() override;

    float mass = 1.0f;
    bool use_gravity = true;
    bool is_kinematic = false;
    float drag = 0.0f;  // velocity lost per second, as a fraction
    float angular_drag = 0.05f;
    bool freeze_rotation = false;

    static void reflect(TypeBuilder<RigidBody>& t);

    glm::vec3 velocity() const;
    void set_velocity(glm::vec3 velocity);
    glm::vec3 angular_velocity() const;
    void set_angular_velocity(glm::vec3 velocity);

    void add_force(glm::vec3 force, ForceMode mode = ForceMode::Force);
    // Pushes the body along the line from `centre` (moved down by `upwards_modifier`) to
    // the body's centre, at full strength at `centre` falling linearly to nothing at
    // `radius` (measured from `centre` to the body's centre). Beyond the radius: nothing.
    // A radius of 0 or less reaches everywhere at full strength.
    void add_explosion_force(float force, glm::vec3 centre, float radius,
                             float upwards_modifier = 0.0f, ForceMode mode = ForceMode::Force);

    // Whether the body is simulated (dynamic, in the world).
    bool simulated() const;

    void on_created() override;
    void on_enabled() override;
    void on_disabled() override;
    void on_destroyed() override;

    RigidBodyState* state() const { return state_.get(); }

  private:
    friend class PhysicsWorld;

    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<RigidBodyState> state_;
    glm::vec3 pending_velocity_{0.0f};  // set before the body is in the world
    glm::vec3 pending_angular_velocity_{0.0f};
};

}  // namespace triform
