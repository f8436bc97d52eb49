#pragma once
// The advertising module: the rewarded-video and mobile ads services, backed by the local
// TestAdsProvider.
//
//   install_ads(engine, settings);        // before making scenes: provider + services, and
//                                         // every scene gets an AdsPumpSystem
//   register_ads_runner_extensions();     // runner actions ads_outcome, ads_ready_after;
//                                         // query ads
#include <glm/vec2.hpp>
#include "platform/ads/mobile_ads_service.h"
#include "platform/ads/rewarded_video_service.h"
#include "platform/ads/test_ads_provider.h"

#include "platform/core/scene_system.h"

namespace triform {

class Engine;
class Scene;
class Settings;

// Delivers the provider's callbacks between frames (before the frame's delayed calls and
// frame calls) and draws what it shows over the user interface.
class AdsPumpSystem : public SceneSystem {
  public:
    AdsPumpSystem(Engine& engine, Scene& scene) : engine_(engine), scene_(scene) {}
    void before_frame(float delta_seconds) override;
    void after_frame(float delta_seconds) override;

  private:
    Engine& engine_;
    Scene& scene_;
};

// Creates the engine's TestAdsProvider (configured from the test_ads_* settings) and
// registers it as TestAdsProvider, RewardedVideoService and MobileAdsService. Calling it
// again replaces the provider of that engine.
void install_ads(Engine& engine, const Settings& settings);
// Registers a provider the caller owns (tests) and adds the per-scene pump.
void install_ads(Engine& engine, TestAdsProvider& provider);
// Draws the provider's screen through the scene's overlay (the scene must have a UiSystem).
void draw_test_ads(Scene& scene, const TestAdsScreen& screen, glm::vec2 screen_size);

// Idempotent.
void register_ads_runner_extensions();

}  // namespace triform
