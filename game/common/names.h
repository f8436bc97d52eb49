/*
 * Gathers the strings used to recognise tags, scene objects and resources as compile-time
 * constants, so that code refers to one spelling instead of repeating literals. Three namespaces
 * keep the groups apart, and the names of the form roots are taken from `form_root_name` rather
 * than written again. Case, spaces and unusual spellings are part of each value: a change here has
 * to be matched wherever the same string is stored.
 */
#pragma once
// Tags and object names the scenes and the behaviours agree on. Compared exactly.
#include <string_view>

#include "game/common/form.h"

namespace triform {

namespace tags {
inline constexpr std::string_view kPlayer = "Player";
inline constexpr std::string_view kEnemy = "enemy";
inline constexpr std::string_view kPlayerBullet = "playerbullet";
// Changing this to the dictionary spelling would stop it matching objects tagged "missle".
inline constexpr std::string_view kMissile = "missle";
inline constexpr std::string_view kLaser = "lassercube";
// "playerbullet" contains this text, so a substring test would confuse the two bullet tags.
// Compare the whole tag.
inline constexpr std::string_view kEnemyBullet = "bullet";
inline constexpr std::string_view kJoystick = "joystick";
inline constexpr std::string_view kShop = "Shop";
}  // namespace tags

namespace object_names {
inline constexpr std::string_view kLevel = "level";
inline constexpr std::string_view kGeneral = "General";
inline constexpr std::string_view kRobotHandler = "RobotHandler";
inline constexpr std::string_view kMainCanvas = "MainCanvas";
// The space and the "(1)" belong to the name.
inline constexpr std::string_view kCoinCounter = "CoinCounter (1)";
inline constexpr std::string_view kTitanBody = "Idle";
inline constexpr std::string_view kDefenderBody = "SciFiWarriorHP";
// Differs from the Robot form's root, "Robot", only by the final digit, so a prefix match would
// mix them up.
inline constexpr std::string_view kDestroyerBody = "Robot1";
inline constexpr std::string_view kJoystickRobot = "joystickRobot";
inline constexpr std::string_view kJoystickZoom = "zoomjiystick";
inline constexpr std::string_view kJoystickShark = "joysticck";
inline constexpr std::string_view kJoystickSubmarine = "joystickSubmarine";
inline constexpr std::string_view kTransformController = "TransformController";
inline constexpr std::string_view kRobotCanvas = "RobotCanvas";
inline constexpr std::string_view kSharkCanvas = "SharkCanvas";
inline constexpr std::string_view kSubmarineCanvas = "CanvasSub";
inline constexpr std::string_view kAds = "OrvanAd";
inline constexpr std::string_view kMiniMap = "MiniMapCircle";
inline constexpr std::string_view kMiniMapCanvas = "MiniMapCanvas2D";
inline constexpr std::string_view kSounds = "sounds";
inline constexpr std::string_view kGunshotSound = "gunshot";
inline constexpr std::string_view kRunSound = "run";
inline constexpr std::string_view kWalkSound = "waalk";
// Evaluated at compile time from the form table, so a root renamed there changes here as well.
inline constexpr std::string_view kRobotForm = form_root_name(Form::Robot);
inline constexpr std::string_view kSharkForm = form_root_name(Form::Shark);
inline constexpr std::string_view kSubmarineForm = form_root_name(Form::Submarine);
}  // namespace object_names

namespace resource_names {
// Same text as `tags::kShop` but a separate constant, so either can change without the other.
inline constexpr std::string_view kShop = "Shop";
inline constexpr std::string_view kAssaultRifleBullet = "Assault Rifle Bullet";
inline constexpr std::string_view kHeavyGunBullet = "Heavy Gun Bullet";
inline constexpr std::string_view kRailGunBullet = "Rail Gun Bullet";
inline constexpr std::string_view kPlasmaGunBullet = "Plasma Gun Bullet";
inline constexpr std::string_view kMuzzleFlash = "MuzzleFlash";
inline constexpr std::string_view kRailGunMuzzleFlash = "Rail Gun MuzzleFlash";
inline constexpr std::string_view kPlasmaGunMuzzleFlash = "Plasma Gun MuzzleFlash";
}  // namespace resource_names

}  // namespace triform
