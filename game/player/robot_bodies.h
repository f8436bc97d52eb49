#pragma once
// The Robot's three bodies (Titan, Defender, Destroyer) and their guns: which body shows (the
// stored "curRobot"), which gun holder is the active body's, the body animations every action
// plays, and the Defender's gun group that follows its chest.
namespace triform {

class RobotHandler;

class RobotBodies {
  public:
    explicit RobotBodies(RobotHandler& robot) : robot_(robot) {}

    // On the first frame: finds the bodies under "level" and creates the placeholder that
    // carries the Defender's gun group.
    void find();
    // Shows the body named by the stored "curRobot".
    void show_stored_body();
    // Takes the active body's "GunHolder"; in zoom mode shows the stored gun in it.
    void take_gun_holder();
    bool titan_active() const;
    // Plays a clip on the Titan body and a state on the other bodies, each if active.
    void play_animation(const char* titan_clip, const char* state);
    // Puts the Defender's gun group at its placeholder, `drop` units lower (zoom mode).
    void place_defender_guns(float drop);

  private:
    RobotHandler& robot_;
};

}  // namespace triform
