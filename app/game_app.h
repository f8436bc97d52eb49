#pragma once
// Puts the game together: content, settings, the store, the platform services and every
// component type, for the window, the headless runner and the checker alike.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ads/test_ads_provider.h"
#include "platform/app/app_services.h"
#include "platform/app/random.h"
#include "platform/app/settings.h"
#include "platform/content/content_catalog.h"
#include "platform/core/engine.h"
#include "platform/input/input.h"
#include "platform/store/key_value_store.h"

namespace triform {

struct GameOptions {
    // Empty: $TRIFORM_CONTENT, else an installed game's content, else the build's content folder.
    std::filesystem::path content_dir;
    std::filesystem::path store_path;  // empty: the user's data folder (or $TRIFORM_STORE)
    bool fresh_store = false;          // a throw-away in-memory store
    bool headless = true;
    bool want_audio_device = false;
    // Also told every problem of the progress store (for runs whose log is not shown).
    std::function<void(const std::string&)> on_store_problem;
    // The session's random seed: each scene starts its random numbers from it and its frame.
    std::uint64_t seed = Random::kDefaultSeed;
};

class GameApp {
  public:
    explicit GameApp(GameOptions options);
    ~GameApp();

    // Opens everything; lists what went wrong (the game must not start when it returns false).
    bool init(std::vector<std::string>& errors);

    Engine& engine() { return engine_; }
    Input& input() { return input_; }
    KeyValueStore& store() { return *store_; }
    Settings& settings() { return settings_; }
    AppServices& app_services() { return *app_services_; }
    const ContentCatalog& content() const { return *content_; }
    std::uint64_t seed() const { return options_.seed; }

    // Writes pending store values (the app quits or goes to the background).
    void flush_store();

    static std::filesystem::path default_content_dir();

  private:
    GameOptions options_;
    Engine engine_;
    Input input_;
    Settings settings_;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<AppServices> app_services_;
    std::unique_ptr<ContentCatalog> content_;
    std::unique_ptr<TestAdsProvider> ads_;
};

}  // namespace triform
