#pragma once
// Drives the object's CharacterController each physics step: horizontal input, gravity on
// its vertical speed, and a jump when grounded and `jump` is set. After a jump the body
// falls back and lands.
#include <glm/vec3.hpp>

#include "platform/core/behaviour.h"
#include "platform/core/type_builder.h"

namespace triform {

class CharacterController;

class CharacterMotor : public Behaviour {
  public:
    bool jump = false;                     // held jump input
    glm::vec3 input_move_direction{0.0f};  // world space, length 0..1
    float max_speed = 6.0f;
    float gravity = 20.0f;
    float jump_speed = 8.0f;

    static void reflect(TypeBuilder<CharacterMotor>& t);

    bool grounded() const { return grounded_; }
    float vertical_speed() const { return vertical_speed_; }

    void on_created() override;
    void on_physics_step() override;

  private:
    CharacterController* controller();

    Ref<CharacterController> controller_;
    float vertical_speed_ = 0.0f;
    bool grounded_ = false;
};

}  // namespace triform
