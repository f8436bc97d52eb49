#pragma once
// The one list of what the game is made of: every component type the scenes may name, and the
// engine modules every scene gets. The window, the runner, the bot, the tests and the
// benchmarks all build their engine from it; a headless engine differs only by having no
// sound device.
#include <filesystem>

namespace triform {

class Engine;
class TestAdsProvider;

// Registers every component type of the platform, the game and the demo scene. Safe to call
// again.
void register_all_types();

struct ModuleOptions {
    // Open the sound device (a window's game); without it sounds play silently.
    bool audio_device = false;
    // Where the sounds are read from; empty: the build's sounds.
    std::filesystem::path sounds_dir;
};

// Before any scene is made: user interface, rendering, physics, animation, audio, navigation
// and the ads, shown by `ads` (owned by the caller, living as long as the engine's scenes).
void install_game_modules(Engine& engine, TestAdsProvider& ads, const ModuleOptions& options);

}  // namespace triform
