#pragma once
// The Robot's gun in zoom mode: the stored gun (assault rifle, heavy gun, rail gun or plasma
// gun) fires its own bullet and muzzle flash at its own rate from the zoom fire point.
namespace triform {

class RobotHandler;

class RobotZoomGun {
  public:
    explicit RobotZoomGun(RobotHandler& robot) : robot_(robot) {}

    // Repeats the handler's "fire2zoom" at the stored gun's rate; nothing for an unknown gun.
    void start();
    void stop();
    // One shot of the stored gun; the bullet is destroyed after 1.2 s.
    void shoot();

  private:
    RobotHandler& robot_;
};

}  // namespace triform
