#pragma once
// The Shark's body in the water: the climb and dive buttons raise and lower it between two
// heights, the keyboard's input axes move it along the ground, and while it climbs or dives
// the "robotShark" body swims its "fly" clip.
#include <string>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"

namespace triform {

class Shark : public Behaviour {
  public:
    static void reflect(TypeBuilder<Shark>& t);

    // The shark body: carries the character mover.
    ObjectRef Shaark;
    // Units per second, for climbing, diving and the input axes.
    float moveSpeed = 3.0f;
    // World heights above which climbing stops and below which diving stops.
    float UpPosition = 4.0f;
    float Downposition = 0.5f;
    // The climb button is held.
    bool operr = false;
    // The dive button is held.
    bool nichay = false;

    void OperPress();
    void OperRelesase();
    void NichayPress();
    void NichayRelesase();
    bool upStatus() { return operr; }
    bool downStatus() { return nichay; }

    // `triform check`: the body is set.
    void check(std::vector<std::string>& problems) const;

    void on_frame() override;

  private:
    bool is_robot_shark() const;
    // Plays "fly" on the body's clip player; `restart` plays it afresh.
    void play_fly(bool restart);
};

}  // namespace triform
