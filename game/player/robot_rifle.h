#pragma once
// The Robot's rifle: while the fire button is held, a series of shots from the gun point. Every
// body fires the rifle bullet here; the stored gun only counts in zoom mode (robot_zoom_gun.h).
namespace triform {

class RobotHandler;

class RobotRifle {
  public:
    explicit RobotRifle(RobotHandler& robot) : robot_(robot) {}

    // Repeats the handler's "fire2": the first shot after 0.06 s, then every 0.15 s.
    void start();
    void stop();
    // One shot: bullet and muzzle flash at gunpoint; the bullet is destroyed after 1 s.
    void shoot();

  private:
    RobotHandler& robot_;
};

}  // namespace triform
