#pragma once
// The keys the game keeps in the current store.
#include <string_view>

namespace triform {

namespace stored_keys {
inline constexpr std::string_view kLevel = "Level";
inline constexpr std::string_view kCoins = "Coins";
inline constexpr std::string_view kCurrentRobot = "curRobot";
inline constexpr std::string_view kCurrentGun = "curGun";
inline constexpr std::string_view kNotFirstTime = "NotFirstTime";
inline constexpr std::string_view kHealthRegen = "HealthRegen";
inline constexpr std::string_view kPrivacyPrefs = "PRIVACYPREFS";
// Robots and guns: each name is also the flag that says the item was bought.
inline constexpr std::string_view kTitan = "Titan";
inline constexpr std::string_view kDefender = "Defender";
inline constexpr std::string_view kDestroyer = "Destroyer";
inline constexpr std::string_view kAssaultRifle = "Assault Rifle";
inline constexpr std::string_view kHeavyGun = "Heavy Gun";
inline constexpr std::string_view kRailGun = "Rail Gun";
inline constexpr std::string_view kPlasmaGun = "Plasma Gun";
}  // namespace stored_keys

}  // namespace triform
