#pragma once
// The game's engine without a window, built from the game's own wiring list
// (app/game_modules.h): every type and module the window's game has, with silent audio, the
// local test ads (their provider here, on the engine's clock), input, an in-memory store (the
// current store while this lives) and the build's content. The game tests' fixture and the
// benchmarks stand on it.
#include <memory>
#include <string>
#include <vector>

#include "app/game_modules.h"
#include "platform/ads/test_ads_provider.h"
#include "platform/app/app_services.h"
#include "platform/app/settings.h"
#include "platform/content/content_catalog.h"
#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/input/input.h"
#include "platform/store/current_store.h"
#include "platform/store/memory_store.h"

namespace triform {

class HeadlessGame {
  public:
    HeadlessGame()
        : app_(engine_),
          store_scope_(store_),
          ads_(TestAdsConfig{}, [this] { return engine_.time().unscaled_time; }) {
        register_all_types();
        // Every test starts from a fresh process's class-wide state.
        TypeRegistry::instance().reset_class_wide_fields(TypeRegistry::Reset::Everything);
        install_game_modules(engine_, ads_, {.audio_device = false});
        engine_.set_service<Input>(&input_);
        engine_.set_service<KeyValueStore>(&store_);
        engine_.set_service<AppServices>(&app_);
        engine_.set_service<Settings>(&settings_);
        input_.set_platform(RuntimePlatform::Headless);
        std::vector<std::string> errors;
        content_ = ContentCatalog::open(TRIFORM_CONTENT_DIR, errors);
        if (content_) {
            engine_.set_content(content_.get());
        } else {
            content_error_ = errors.empty() ? "the content did not open" : errors.front();
        }
    }
    ~HeadlessGame() {
        engine_.unload_scene();  // behaviours end before the store and the services
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    Engine& engine() { return engine_; }
    Input& input() { return input_; }
    MemoryStore& store() { return store_; }
    Settings& settings() { return settings_; }
    // The scenes' ads (a test's own provider, installed with install_ads, takes their place).
    TestAdsProvider& ads() { return ads_; }
    // Null when the build's content did not open; content_error() says why.
    ContentCatalog* content() { return content_.get(); }
    const std::string& content_error() const { return content_error_; }

  private:
    Engine engine_;
    Input input_;
    MemoryStore store_;
    Settings settings_;
    AppServices app_;
    ScopedCurrentStore store_scope_;
    TestAdsProvider ads_;
    std::unique_ptr<ContentCatalog> content_;
    std::string content_error_;
};

}  // namespace triform
