#pragma once
// The Robot form's weapons, punch and jump, the shown robot and gun, and the sniper zoom mode.
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string_view>

#include "game/common/slots.h"
#include "game/player/weapon_cooldown.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"

namespace triform {

class RobotHandler : public Behaviour {
  public:
    static void reflect(TypeBuilder<RobotHandler>& t);

    RobotHandler();

    // The live instance, set on its first frame.
    static inline Ref<RobotHandler> robotHandler{};
    // A jump is in flight (its first 0.8 s); read by the joysticks.
    static inline bool& fazooltareen = slots::robot_jumping;

    // Carries the joystick and joystickmouse behaviours.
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
    // Punch animation, strike enemies within 3 units, recover.
    Routine Punchh();
    // End the climb at 0.8 s, landing at 1.25 s, shock at 1.75 s, controls back at 2.5 s.
    Routine jumpp();

    bool titan_active() const;
    // Plays a clip on the Titan body and a state on the other bodies, each if active.
    void play_body_animation(const char* titan_clip, const char* state);
    void set_joystick_enabled(bool enabled);
    void set_move_buttons_enabled(bool enabled);
    // The climb moves the root itself: its mover stays off so the motor's gravity waits.
    void hold_mover_for_climb();
    // Area damage around the "Player" object.
    void strike_enemies(float reach, float bar_drop, float health_factor);
    // Turns a body for the zoom posture, remembering where it stood before.
    void turn_for_zoom(SceneObject& body, std::optional<glm::quat>& rest, float degrees);
    void restore_from_zoom(SceneObject& body, std::optional<glm::quat>& rest);
    void place_defender_guns(float drop);

    // Each weapon's ready flag, button and overlay (the registered fields above) cooling down.
    WeaponCooldown missile_cooldown_;
    WeaponCooldown laser_cooldown_;
    // Local rotations of the Defender and the Destroyer before the zoom posture turned them.
    std::optional<glm::quat> defender_rest_rotation_;
    std::optional<glm::quat> destroyer_rest_rotation_;
};

}  // namespace triform
