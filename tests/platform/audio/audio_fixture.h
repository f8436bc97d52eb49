/*
 * Gives audio tests an engine whose sound can be observed without a device. A test adds sources
 * while the scene is still held here, calls start to hand the scene to the engine, then moves time
 * on in fixed frames and asks the source or the null backend what is playing. Logged errors are
 * gathered on the side for counting.
 */
#pragma once
// An engine with the audio system on a headless backend, the game's own sounds, and a scene
// to build in. Leaves the global pause lifted.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace triform {

class AudioFixture : public testing::Test {
  public:
    static constexpr const char* sounds_dir = TRIFORM_CONTENT_DIR "/sounds";

    AudioFixture() {
        log::set_console_enabled(false);
        Audio::set_paused(false);
        register_audio_types();
        auto backend = std::make_unique<NullAudioBackend>();
        // Taken before the move below, after which the local pointer is empty; the object itself
        // stays where it is.
        backend_ = backend.get();
        runtime_ = &install_audio(engine_, std::move(backend), sounds_dir);
        owner_ = engine_.make_scene("audio");
        scene_ = owner_.get();
        // Drops the lines logged during setup, so that error counts start from zero.
        log::drain_recorded();
    }
    // The pause is global state, so a test that ends while paused would otherwise silence the next
    // one in the same process.
    ~AudioFixture() override { Audio::set_paused(false); }

    // Call it before start when playOnAwake matters, so that the fields are set by the time the
    // scene runs.
    AudioSource& source(const std::string& name, const std::string& clip, bool loop = false,
                        bool play_on_awake = true) {
        AudioSource& s = scene_->create_object(name).add_component<AudioSource>();
        s.clip = clip;
        s.loop = loop;
        s.playOnAwake = play_on_awake;
        return s;
    }
    // Works once: owner_ is empty afterwards, while scene_ still points to the scene for later
    // use.
    void start() { engine_.adopt_scene(std::move(owner_)); }
    void step_seconds(double seconds) {
        // Rounds to the nearest frame, so a product such as 17.9999 gives 18 and not 17.
        const int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            engine_.step(1.0f / 60.0f);
        }
    }
    Engine& engine() { return engine_; }
    Scene& scene() { return *scene_; }
    NullAudioBackend& backend() { return *backend_; }
    AudioRuntime& runtime() { return *runtime_; }

    // Error lines logged since the fixture started (or forget_errors) that contain `part`.
    int errors_containing(const std::string& part) {
        // Draining consumes the lines, so errors are moved into errors_ and repeated calls count
        // from the same growing list.
        for (log::Line& line : log::drain_recorded()) {
            if (line.level == log::Level::Error) {
                errors_.push_back(std::move(line.text));
            }
        }
        return static_cast<int>(std::count_if(errors_.begin(), errors_.end(), [&](const auto& e) {
            return e.find(part) != std::string::npos;
        }));
    }
    void forget_errors() {
        // Both steps are needed: lines not yet drained would otherwise turn up in the next count.
        log::drain_recorded();
        errors_.clear();
    }

  private:
    std::vector<std::string> errors_;
    // Declared before owner_ and so destroyed after it: a scene that was never started goes before
    // the engine that made it.
    Engine engine_;
    NullAudioBackend* backend_ = nullptr;
    AudioRuntime* runtime_ = nullptr;
    std::unique_ptr<Scene> owner_;
    Scene* scene_ = nullptr;
};

}  // namespace triform
