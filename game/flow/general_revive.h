#pragma once
// The level's rewarded videos: a revive video asked of the rewarded-video wrapper on "OrvanAd",
// and a rewarded skip to the next level (taken on the next frame by the exits).
namespace triform {

class General;

class GeneralRevive {
  public:
    explicit GeneralRevive(General& level) : level_(level) {}

    void show_revive_video();
    // The video was watched: the field `a` asks for the skip.
    void reward_skip();

  private:
    General& level_;
};

}  // namespace triform
