#pragma once
// The Robot form's weapons, punch and jump, the shown robot and gun, and the sniper zoom mode.
// The handler is what scenes and the other behaviours see: its registered fields and
// operations. Each weapon or concern is a part of its own that works on those fields:
//   rifle        robot_rifle.h      missile  robot_missile.h    laser  robot_laser.h
//   punch        robot_punch.h      jump     robot_jump.h       area damage  robot_strike.h
//   bodies, gun  robot_bodies.h     zoom     robot_zoom.h       zoom fire    robot_zoom_gun.h
//   locked controls while an action runs    robot_controls.h
#include "game/common/slots.h"
#include "game/player/robot_bodies.h"
#include "game/player/robot_jump.h"
#include "game/player/robot_laser.h"
#include "game/player/robot_missile.h"
#include "game/player/robot_punch.h"
#include "game/player/robot_rifle.h"
#include "game/player/robot_zoom.h"
#include "game/player/robot_zoom_gun.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"

namespace triform {

class RobotHandler : public Behaviour {
  public:
    static void reflect(TypeBuilder<RobotHandler>& t);

    // The live instance, set on its first frame.
    static inline Ref<RobotHandler> robotHandler{};
    // A jump is in flight (its first 0.8 s); read by the joysticks.
    static inline bool& fazooltareen = slots::robot_jumping;

    // Carries the joystick and joystickmouse behaviours; the platform decides which acts.
    ObjectRef frontjstick;
    // "Titan" body (clip player); found under "level" on the first frame.
    ObjectRef robot;
    // "Defender" body (state animator).
    ObjectRef robot2;
    // "Destroyer" body (state animator).
    ObjectRef robot3;
    // Root that moves the Robot; carries the character mover.
    ObjectRef parentrobot;
    // Rifle and laser muzzle.
    ObjectRef gunpoint;
    ObjectRef punchcube;
    ObjectRef stuntcube;
    // Optional landing ring.
    ObjectRef ringeffect;
    ObjectRef punchRingeffect;
    // Jump and punch buttons (UI buttons).
    ObjectRef jumpbtn;
    ObjectRef punchbtn;
    // Optional; shown exactly while in water.
    ObjectRef bubbles;
    // Each carries an audio source.
    ObjectRef punchsound;
    ObjectRef jumpsound;
    // Last spawned bullet, missile and laser copies.
    ObjectRef bulletclone;
    ObjectRef misselclone;
    ObjectRef laserclone;
    // Missile template.
    TemplateRef missel;
    // Optional.
    ObjectRef misselSound;
    ObjectRef misslepoint;
    // Missile button and its cool-down overlay.
    ObjectRef missleBtnactive;
    ObjectRef misslebtndisable;
    // Laser beam template.
    TemplateRef lazer;
    // Laser button and its cool-down overlay.
    ObjectRef laserbtnactive;
    ObjectRef laserbtndisable;
    // The jump's climb is running.
    bool j = false;
    // A jump is under way (until its landing shock).
    bool jumpimg = false;
    bool missleactive = true;
    bool laseractive = true;
    Ref<AudioSource> walksound;
    // Created on the first frame: where the Defender's gun group belongs.
    ObjectRef Robot2GunsPlaceholder;
    // Zoom mode: control sets, buttons, joysticks, cameras, muzzle.
    ObjectRef normalcontrols;
    ObjectRef zoomcontrols;
    ObjectRef zoombtn;
    ObjectRef zoomoutbtn;
    ObjectRef zoomJoystick;
    ObjectRef morviJoystick;
    ObjectRef zoomcam;
    ObjectRef bakicamry;
    ObjectRef zoomfirepoint;
    // Active body's "GunHolder", set by ActivateCurGun.
    ObjectRef zoomgun;
    // Zoom mode is on.
    bool zoomed = false;

    void Firee();
    void Stopfire();
    // One rifle shot: bullet and muzzle flash at gunpoint; bullet destroyed after 1 s.
    void fire2();
    void Punch();
    // Set fazooltareen; start the climb unless a jump is under way; start jumpp.
    void Jump();
    // Launch a missile if ready and start its cool-down.
    void misselShoot();
    // Fire a laser if ready, freeze the joystick, start its cool-down.
    void laserShoot();
    // Show the body named by the stored "curRobot".
    void ActivateCurRobot();
    // Take the active body's "GunHolder"; in zoom mode show the stored gun.
    void ActivateCurGun();
    // Enter zoom mode.
    void Zoomshoot();
    // Leave zoom mode.
    void Zoomsout();
    // Start the repeating zoom fire at the stored gun's rate.
    void FireeZoom();
    void StopfireZoom();
    // One zoom shot of the stored gun at zoomfirepoint; bullet destroyed after 1.2 s.
    void fire2zoom();

    void on_first_frame() override;
    void on_frame() override;
    void on_destroyed() override;

  private:
    RobotRifle rifle_{*this};
    RobotMissile missile_{*this};
    RobotLaser laser_{*this};
    RobotBodies bodies_{*this};
    RobotPunch punch_{*this, bodies_};
    RobotJump jump_{*this, bodies_};
    RobotZoom zoom_{*this, bodies_};
    RobotZoomGun zoom_gun_{*this};
};

}  // namespace triform
