#pragma once
// The Robot's sniper zoom mode: entering swaps the normal control set, joysticks and camera for
// the zoom rig, quiets the footsteps and turns the active body into its aiming posture; leaving
// undoes all of it. The zoom mode's own gun fire is in robot_zoom_gun.h.
#include <glm/gtc/quaternion.hpp>
#include <optional>

namespace triform {

class RobotBodies;
class RobotHandler;
class SceneObject;

class RobotZoom {
  public:
    RobotZoom(RobotHandler& robot, RobotBodies& bodies) : robot_(robot), bodies_(bodies) {}

    void enter();
    void leave();

  private:
    // Turns a body for the zoom posture, remembering where it stood before.
    void turn_for_zoom(SceneObject& body, std::optional<glm::quat>& rest, float degrees);
    void restore_from_zoom(SceneObject& body, std::optional<glm::quat>& rest);
    void set_touch_pad_active(bool active);

    RobotHandler& robot_;
    RobotBodies& bodies_;
    // Local rotations of the Defender and the Destroyer before the zoom posture turned them.
    std::optional<glm::quat> defender_rest_rotation_;
    std::optional<glm::quat> destroyer_rest_rotation_;
};

}  // namespace triform
