#pragma once
// The advertising module: the rewarded-video and mobile ads services, backed by the local
// TestAdsProvider.
//
//   install_ads(engine, settings);        // before making scenes: provider + services, and
//                                         // every scene gets an AdsPumpSystem
//
// Touches: the drawn ads take the presses that land on them (the whole screen under a
// full-screen ad, the banner strip otherwise) through Input's touch shields, so nothing of
// the game below sees them. A press that begins on Skip skips the video, on Close closes the
// interstitial, elsewhere on the interstitial leaves the app for it, and on the banner opens
// it; the provider's callbacks for it arrive at the next pump, between frames.
#include <glm/vec2.hpp>
#include <vector>

#include "platform/ads/mobile_ads_service.h"
#include "platform/ads/rewarded_video_service.h"
#include "platform/ads/test_ads_provider.h"

#include "platform/core/scene_system.h"

namespace triform {

class Engine;
class Input;
class Scene;
class Settings;

// Before the frame's delayed calls and frame calls: presses the controls the frame's claimed
// touches began on, then delivers the provider's callbacks. After the frame calls: draws what
// the provider shows over the user interface and shields it from the game's touches.
class AdsPumpSystem : public SceneSystem {
  public:
    AdsPumpSystem(Engine& engine, Scene& scene) : engine_(engine), scene_(scene) {}
    void before_frame(float delta_seconds) override;
    void after_frame(float delta_seconds) override;
    void end_of_frame() override;

    // A player's tap: `finger` goes down at `at` now and lifts there when this frame is over.
    void tap(Input& input, int finger, glm::vec2 at);

  private:
    struct PendingLift {
        Input* input;
        int finger;
        glm::vec2 at;
    };

    Engine& engine_;
    Scene& scene_;
    std::vector<PendingLift> pending_lifts_;
};

// Creates the engine's TestAdsProvider (configured from the test_ads_* settings) and
// registers it as TestAdsProvider, RewardedVideoService and MobileAdsService. Calling it
// again replaces the provider of that engine.
void install_ads(Engine& engine, const Settings& settings);
// Registers a provider the caller owns (tests) and adds the per-scene pump.
void install_ads(Engine& engine, TestAdsProvider& provider);
// Draws the provider's screen through the scene's overlay (the scene must have a UiSystem).
void draw_test_ads(Scene& scene, const TestAdsScreen& screen, glm::vec2 screen_size);

}  // namespace triform
