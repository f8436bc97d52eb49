#include "game/player/robot_handler.h"

namespace triform {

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

void RobotHandler::Firee() {
    invoke_repeating("fire2", 0.06, 0.15);
}

void RobotHandler::Stopfire() {
    cancel_invoke("fire2");
}

void RobotHandler::fire2() {
    // Will one rifle shot: bullet and muzzle flash at gunpoint; bullet destroyed after 1 s.
}

void RobotHandler::Punch() {
    start_routine("Punchh", Punchh());
}

void RobotHandler::Jump() {
    // Will set fazooltareen; start the climb unless a jump is under way; start jumpp.
}

void RobotHandler::misselShoot() {
    // Will launch a missile if ready and start its cool-down.
}

void RobotHandler::laserShoot() {
    // Will fire a laser if ready, freeze the joystick, start its cool-down.
}

void RobotHandler::ActivateCurRobot() {
    // Will show the body named by the stored "curRobot".
}

void RobotHandler::ActivateCurGun() {
    // Will take the active body's "GunHolder"; in zoom mode show the stored gun.
}

void RobotHandler::Zoomshoot() {
    // Will enter zoom mode.
}

void RobotHandler::Zoomsout() {
    // Will leave zoom mode.
}

void RobotHandler::FireeZoom() {
    // Will start the repeating zoom fire at the stored gun's rate.
}

void RobotHandler::StopfireZoom() {
    cancel_invoke("fire2zoom");
}

void RobotHandler::fire2zoom() {
    // Will one zoom shot of the stored gun at zoomfirepoint; bullet destroyed after 1.2 s.
}

void RobotHandler::on_first_frame() {
    // Will publish the instance, find the bodies, create the gun placeholder, pick the touch
    // joystick.
}

void RobotHandler::on_frame() {
    // Will jump climb while j; bubbles follow the water flag.
}

Routine RobotHandler::Punchh() {
    // Will punch animation, strike enemies within 3 units, recover.
    co_return;
}

Routine RobotHandler::jumpp() {
    // Will end the climb at 0.8 s, landing at 1.25 s, shock at 1.75 s, controls back at 2.5 s.
    co_return;
}

Routine RobotHandler::missleActivee() {
    // Will missile cool-down, 15 s.
    co_return;
}

Routine RobotHandler::laserActivee() {
    // Will laser: joystick back at 2 s, ready at 15 s.
    co_return;
}

}  // namespace triform
