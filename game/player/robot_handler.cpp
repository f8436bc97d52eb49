/*
 * Gives scenes and buttons one set of operations and hands each to the part that does the work.
 * The parts hold a reference to this handler and share its fields; punch, jump and zoom also use
 * the bodies part. The first frame publishes the instance and finds the bodies, and every later
 * frame advances the jump, the bubbles and the two cool-down overlays.
 */
#include "game/player/robot_handler.h"

#include "game/player/robot_controls.h"
#include "game/player/water_trigger.h"
#include "platform/core/scene_object.h"

namespace triform {

// fazooltareen is a reference, so the address taken here is that of the shared slot: the
// registered field and the slot are one value.
void RobotHandler::reflect(TypeBuilder<RobotHandler>& t) {
    t.static_field("robotHandler", &RobotHandler::robotHandler)
        .static_field("fazooltareen", &RobotHandler::fazooltareen)
        .field("frontjstick", &RobotHandler::frontjstick)
        .field("robot", &RobotHandler::robot)
        .field("robot2", &RobotHandler::robot2)
        .field("robot3", &RobotHandler::robot3)
        .field("parentrobot", &RobotHandler::parentrobot)
        .field("gunpoint", &RobotHandler::gunpoint)
        .field("punchcube", &RobotHandler::punchcube)
        .field("stuntcube", &RobotHandler::stuntcube)
        .field("ringeffect", &RobotHandler::ringeffect)
        .field("punchRingeffect", &RobotHandler::punchRingeffect)
        .field("jumpbtn", &RobotHandler::jumpbtn)
        .field("punchbtn", &RobotHandler::punchbtn)
        .field("bubbles", &RobotHandler::bubbles)
        .field("punchsound", &RobotHandler::punchsound)
        .field("jumpsound", &RobotHandler::jumpsound)
        .field("bulletclone", &RobotHandler::bulletclone)
        .field("misselclone", &RobotHandler::misselclone)
        .field("laserclone", &RobotHandler::laserclone)
        .field("missel", &RobotHandler::missel)
        .field("misselSound", &RobotHandler::misselSound)
        .field("misslepoint", &RobotHandler::misslepoint)
        .field("missleBtnactive", &RobotHandler::missleBtnactive)
        .field("misslebtndisable", &RobotHandler::misslebtndisable)
        .field("lazer", &RobotHandler::lazer)
        .field("laserbtnactive", &RobotHandler::laserbtnactive)
        .field("laserbtndisable", &RobotHandler::laserbtndisable)
        .field("j", &RobotHandler::j)
        .field("jumpimg", &RobotHandler::jumpimg)
        .field("missleactive", &RobotHandler::missleactive)
        .field("laseractive", &RobotHandler::laseractive)
        .field("walksound", &RobotHandler::walksound)
        .field("Robot2GunsPlaceholder", &RobotHandler::Robot2GunsPlaceholder)
        .field("normalcontrols", &RobotHandler::normalcontrols)
        .field("zoomcontrols", &RobotHandler::zoomcontrols)
        .field("zoombtn", &RobotHandler::zoombtn)
        .field("zoomoutbtn", &RobotHandler::zoomoutbtn)
        .field("zoomJoystick", &RobotHandler::zoomJoystick)
        .field("morviJoystick", &RobotHandler::morviJoystick)
        .field("zoomcam", &RobotHandler::zoomcam)
        .field("bakicamry", &RobotHandler::bakicamry)
        .field("zoomfirepoint", &RobotHandler::zoomfirepoint)
        .field("zoomgun", &RobotHandler::zoomgun)
        .field("zoomed", &RobotHandler::zoomed)
        .op("Firee", &RobotHandler::Firee)
        .op("Stopfire", &RobotHandler::Stopfire)
        .op("fire2", &RobotHandler::fire2)
        .op("Punch", &RobotHandler::Punch)
        .op("Jump", &RobotHandler::Jump)
        .op("misselShoot", &RobotHandler::misselShoot)
        .op("laserShoot", &RobotHandler::laserShoot)
        .op("ActivateCurRobot", &RobotHandler::ActivateCurRobot)
        .op("ActivateCurGun", &RobotHandler::ActivateCurGun)
        .op("Zoomshoot", &RobotHandler::Zoomshoot)
        .op("Zoomsout", &RobotHandler::Zoomsout)
        .op("FireeZoom", &RobotHandler::FireeZoom)
        .op("StopfireZoom", &RobotHandler::StopfireZoom)
        .op("fire2zoom", &RobotHandler::fire2zoom);
}

// Firee and Stopfire form a pair for the rifle, while fire2 goes straight to a single shot.
void RobotHandler::Firee() {
    rifle_.start();
}

void RobotHandler::Stopfire() {
    rifle_.stop();
}

void RobotHandler::fire2() {
    rifle_.shoot();
}

void RobotHandler::Punch() {
    punch_.start();
}

// Only starts the jump; the climb itself is moved on by on_frame, so it needs the handler to keep
// receiving frames.
void RobotHandler::Jump() {
    jump_.start();
}

void RobotHandler::misselShoot() {
    missile_.launch();
}

void RobotHandler::laserShoot() {
    laser_.fire();
}

// Call this before ActivateCurGun when the stored body has changed, or the gun holder is taken
// from the body shown before.
void RobotHandler::ActivateCurRobot() {
    bodies_.show_stored_body();
}

void RobotHandler::ActivateCurGun() {
    bodies_.take_gun_holder();
}

void RobotHandler::Zoomshoot() {
    zoom_.enter();
}

void RobotHandler::Zoomsout() {
    zoom_.leave();
}

// Zoom fire has a part of its own, so FireeZoom is ended by StopfireZoom, as Firee is by Stopfire.
void RobotHandler::FireeZoom() {
    zoom_gun_.start();
}

void RobotHandler::StopfireZoom() {
    zoom_gun_.stop();
}

void RobotHandler::fire2zoom() {
    zoom_gun_.shoot();
}

// A handler that starts later replaces the earlier one in robotHandler. The bodies are looked up
// here because the operations that show, arm and animate them depend on those references.
void RobotHandler::on_first_frame() {
    robotHandler = this;
    bodies_.find();
    robot_controls::use_platform_joystick(*this);
}

void RobotHandler::on_frame() {
    // Called every frame, jump or not, with the length of the frame; the overlays below get the
    // current time instead.
    jump_.climb(time().delta_time());
    // Set afresh each frame from the water trigger's shared flag, so a change made to the bubbles
    // elsewhere lasts until the next frame at most.
    if (bubbles) {
        bubbles->set_active(WaterTrigger::activesunbtn);
    }
    missile_.update_overlay(time().time);
    laser_.update_overlay(time().time);
}

// The flag is shared by all handlers, so only the current one, or the last when none is current,
// may clear it. If a new scene's handler has already taken over robotHandler, the old one leaves
// the flag alone and a jump just begun there is not cut off.
void RobotHandler::on_destroyed() {
    // A jump cut short by a scene change must not leave the joystick thinking it is airborne.
    if (!robotHandler || robotHandler.get() == this) {
        fazooltareen = false;
    }
}

}  // namespace triform
