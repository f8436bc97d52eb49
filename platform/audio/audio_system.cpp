/*
 * Connects sound output to an engine by choosing a backend, building a runtime around it and
 * giving each new scene a system that shares that runtime. The device version of install_audio
 * settles on the mixer or the null backend and hands it to the other version, which does the
 * wiring. From then on each scene's system moves the sound clock after its frame.
 */
#include "platform/audio/audio_system.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/mixer_audio_backend.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace triform {

void AudioSystem::after_frame(float) {
    runtime_->advance(scene_.engine().time().unscaled_delta);
}

std::filesystem::path default_sounds_dir() {
    return TRIFORM_BUILD_SOUNDS_DIR;
}

AudioRuntime& install_audio(Engine& engine, std::unique_ptr<AudioBackend> backend,
                            const std::filesystem::path& sounds_dir) {
    auto runtime = std::make_shared<AudioRuntime>(std::move(backend), sounds_dir);
    engine.set_service<AudioRuntime>(runtime.get());
    // The captured shared pointer keeps the runtime alive after this function returns; the service
    // registration gets only a raw pointer.
    engine.add_scene_setup([runtime](Scene& scene) {
        scene.add_system(std::make_unique<AudioSystem>(scene, runtime));
    });
    return *runtime;
}

AudioRuntime& install_audio(Engine& engine, bool want_device,
                            const std::filesystem::path& sounds_dir) {
    std::unique_ptr<AudioBackend> backend;
    if (want_device) {
        std::string why;
        std::unique_ptr<MixerAudioBackend> mixer = MixerAudioBackend::open(why);
        if (mixer == nullptr) {
            log::info("audio: no sound device ({}); playing without sound", why);
        } else if (!mixer->has_real_device()) {
            log::info("audio: SDL audio driver '{}' has no speaker; playing without sound",
                      mixer->driver());
        } else {
            log::info("audio: playing through SDL driver '{}'", mixer->driver());
            backend = std::move(mixer);
        }
    }
    // Covers both no device wanted and no usable one. A mixer opened on a driver without a speaker
    // is already destroyed at the end of the block above, which closes its audio first.
    if (backend == nullptr) {
        backend = std::make_unique<NullAudioBackend>();
    }
    return install_audio(engine, std::move(backend), sounds_dir);
}

void register_audio_types() {
    register_type<AudioSource>("AudioSource");
}

}  // namespace triform
