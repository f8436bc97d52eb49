#pragma once
// Rewarded videos that revive the player or pay 100 coins, on the scene object "OrvanAd".
#include "platform/ads/rewarded_video_service.h"
#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"

namespace triform {

template <>
struct EnumNames<ShowResult> {
    static constexpr std::pair<ShowResult, const char*> values[] = {
        {ShowResult::Failed, "Failed"},
        {ShowResult::Skipped, "Skipped"},
        {ShowResult::Finished, "Finished"},
    };
};

class RewardedVideoAds : public Behaviour {
  public:
    static void reflect(TypeBuilder<RewardedVideoAds>& t);

    static constexpr const char* kPlacement = "rewardedVideo";
    static constexpr int kRewardCoins = 100;

    // Mode of the video last requested: true revives, false pays coins.
    bool Revive = false;

    void on_first_frame() override;

    // Show a rewarded video if one is ready; `revive` picks the reward.
    void ShowRewardAd(bool revive);
    // How the video ended; a finished one pays the reward of the mode.
    void HandleShowResult(ShowResult result);

  private:
    RewardedVideoService* service() const;
    void revive_player();
    void pay_coins();
};

}  // namespace triform
