/*
 * Offers a rewarded video and hands out the reward when it has been watched to the end.
 * ShowRewardAd stores which reward was asked for, the service reports back through a callback, and
 * HandleShowResult then either revives the player or pays coins. The choice lives in the Revive
 * field between those two moments. Reviving works through the shop's list of forms and
 * GameOverManager, while coins go to the store first and to the shop's display second.
 */
#include "game/flow/rewarded_video_ads.h"

#include "game/common/find_object.h"
#include "game/common/names.h"
#include "game/flow/game_over_manager.h"
#include "game/flow/player_death.h"
#include "game/flow/shop.h"
#include "platform/app/settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/store/current_store.h"
#include "platform/ui/image.h"

namespace triform {

void RewardedVideoAds::reflect(TypeBuilder<RewardedVideoAds>& t) {
    t.field("Revive", &RewardedVideoAds::Revive)
        .op("ShowRewardAd", &RewardedVideoAds::ShowRewardAd)
        .op("HandleShowResult", &RewardedVideoAds::HandleShowResult);
}

RewardedVideoService* RewardedVideoAds::service() const {
    return engine().service<RewardedVideoService>();
}

void RewardedVideoAds::on_first_frame() {
    // A build without an ads service simply never has a video ready.
    RewardedVideoService* ads = service();
    // The service belongs to the engine, not to this scene, so a later scene can find it already
    // initialized and must not do it again.
    if (ads == nullptr || ads->is_initialized()) {
        return;
    }
    const Settings* settings = engine().service<Settings>();
    const std::string game_id = settings != nullptr ? settings->get("rewarded_game_id") : "";
    ads->initialize(game_id, false);
}

void RewardedVideoAds::ShowRewardAd(bool revive) {
    // Kept in a field because the result arrives later, when this call has already returned.
    Revive = revive;
    log::info("reward video loading");
    RewardedVideoService* ads = service();
    // When no video is ready the call ends here without a reward, and the player sees no message
    // from this code.
    if (ads == nullptr || !ads->is_ready(kPlacement)) {
        return;
    }
    const PlacementContent content = ads->placement_content(kPlacement);
    log::info("reward video shown");
    if (!content.showable) {
        return;
    }
    // The video may end after this scene is gone; the reference then reads null.
    Ref<RewardedVideoAds> self(this);
    ads->show(content, [self](ShowResult result) {
        if (RewardedVideoAds* live = self.get()) {
            live->HandleShowResult(result);
        }
    });
}

// Only Finished earns a reward. A skipped or failed video is logged and changes neither coins nor
// health.
void RewardedVideoAds::HandleShowResult(ShowResult result) {
    switch (result) {
        case ShowResult::Failed:
            log::error("The ad failed to be shown.");
            return;
        case ShowResult::Skipped:
            log::info("The ad was skipped before reaching the end.");
            return;
        case ShowResult::Finished:
            log::info("The ad was successfully shown.");
            log::info("reward video finished");
            if (Revive) {
                revive_player();
            } else {
                pay_coins();
            }
            return;
    }
}

// The bars are refilled before the revive: PlayerDeath::on_frame would call die() again for a bar
// still at zero once the dead flag is clear. Every form in the list is refilled, not just the one
// that died. Without a shop object this step is logged and skipped, and the revive still goes
// ahead.
void RewardedVideoAds::revive_player() {
    if (SceneObject* shop_object = scene().find_with_tag(tags::kShop)) {
        if (Shop* shop = shop_object->get_component<Shop>()) {
            for (const Ref<PlayerDeath>& form : shop->playerDeathScripts) {
                if (PlayerDeath* death = form.get()) {
                    if (Image* bar = death->health_bar_image()) {
                        bar->set_fill_amount(1.0f);
                    }
                }
            }
        }
    } else {
        log::error("RewardedVideoAds: no object tagged \"{}\" to refill the health bars",
                   tags::kShop);
    }
    GameOverManager* failure = GameOverManager::THIS.get();
    if (failure == nullptr) {
        log::error("RewardedVideoAds: no live GameOverManager to revive the player");
        return;
    }
    // Stops the failure sequence first. In the opposite order this would also end any routine that
    // Reviving had started.
    failure->stop_all_routines();
    failure->Reviving();
}

// The new total is stored and saved before the shop is looked up, so the payment doesn't depend on
// a shop being in the scene. A player with no stored "Coins" starts from 0.
void RewardedVideoAds::pay_coins() {
    KeyValueStore& store = current_store();
    const int coins = store.get_int("Coins", 0) + kRewardCoins;
    store.set_int("Coins", coins);
    store.save();
    SceneObject* shop_object = scene().find_with_tag(tags::kShop);
    Shop* shop = shop_object != nullptr ? shop_object->get_component<Shop>() : nullptr;
    if (shop == nullptr) {
        return;  // paid and saved; no shop to show it
    }
    // Takes the stored total instead of adding the reward to the shop's own number, so the two
    // agree afterwards.
    shop->coins = coins;
    shop->play_coin_sound();
    // Closed the way its own OK and cancel buttons close it: the offer hid the item buttons
    // and the robot preview, and only this brings them back.
    shop->DisableBuyPannel();
}

}  // namespace triform
