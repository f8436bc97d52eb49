/*
 * Registers the game-flow behaviours, pairing each class with a string spelled like its C++ name,
 * capitals included. The string is written separately from the class, so renaming a class does not
 * rename its registered type. A new behaviour in this group needs its header included above and
 * its own line in the function.
 */
#include "game/flow/flow_types.h"

#include "game/flow/application_manager.h"
#include "game/flow/game_over_manager.h"
#include "game/flow/general.h"
#include "game/flow/health.h"
#include "game/flow/interstitial_ads.h"
#include "game/flow/level_start_script.h"
#include "game/flow/main_menu_script.h"
#include "game/flow/player_death.h"
#include "game/flow/rewarded_video_ads.h"
#include "game/flow/scene_link.h"
#include "game/flow/shop.h"
#include "game/flow/unlocksystem.h"

namespace triform {

void register_flow_types() {
    register_type<General>("General");
    register_type<GameOverManager>("GameOverManager");
    register_type<PlayerDeath>("PlayerDeath");
    register_type<Health>("Health");
    register_type<InterstitialAds>("InterstitialAds");
    register_type<RewardedVideoAds>("RewardedVideoAds");
    register_type<Shop>("Shop");
    register_type<MainMenuScript>("MainMenuScript");
    register_type<unlocksystem>("unlocksystem");
    register_type<LevelStartScript>("LevelStartScript");
    register_type<ApplicationManager>("ApplicationManager");
    register_type<SceneLink>("SceneLink");
}

}  // namespace triform
