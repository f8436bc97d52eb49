#pragma once
// Per-scene access to the engine's sound output. Advances the sound clock after the frame
// calls by UNSCALED time: a time scale of 0 (a pause menu) does not stop sounds; the global
// pause (Audio::set_paused) does.
#include <filesystem>
#include <memory>

#include "platform/audio/audio_runtime.h"
#include "platform/core/scene_system.h"

namespace triform {

class Engine;

class AudioSystem : public SceneSystem {
  public:
    AudioSystem(Scene& scene, std::shared_ptr<AudioRuntime> runtime)
        : scene_(scene), runtime_(std::move(runtime)) {}

    AudioRuntime& runtime() { return *runtime_; }
    void after_frame(float delta_seconds) override;

  private:
    Scene& scene_;
    std::shared_ptr<AudioRuntime> runtime_;  // shared: outlives the engine's scene setups
};

// The build's content/sounds folder.
std::filesystem::path default_sounds_dir();

// Gives every new scene of `engine` an audio system and makes the runtime an engine
// service. With `want_device` it opens the sound device; without one (or with SDL's dummy
// or disk driver) it logs an info line and plays silently on the null backend.
AudioRuntime& install_audio(Engine& engine, bool want_device,
                            const std::filesystem::path& sounds_dir = default_sounds_dir());
// Same, with a backend of the caller's choosing (tests).
AudioRuntime& install_audio(Engine& engine, std::unique_ptr<AudioBackend> backend,
                            const std::filesystem::path& sounds_dir = default_sounds_dir());

// Registers AudioSource (idempotent).
void register_audio_types();

}  // namespace triform
