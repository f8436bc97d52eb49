#pragma once
// One engine's sound output: the backend, the clips and the sources that are enabled.
// Audio::set_paused reaches every runtime, like a listener-wide pause.
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip_library.h"
#include "platform/core/object_ref.h"

namespace triform {

class AudioSource;

// The global pause: pausing halts every playing source where it is and resume continues
// them; sources started while paused start on resume.
class Audio {
  public:
    static void set_paused(bool paused);
    static bool paused();
};

class AudioRuntime {
  public:
    AudioRuntime(std::unique_ptr<AudioBackend> backend, std::filesystem::path sounds_dir);
    ~AudioRuntime();
    AudioRuntime(const AudioRuntime&) = delete;
    AudioRuntime& operator=(const AudioRuntime&) = delete;

    AudioBackend& backend() { return *backend_; }
    AudioClipLibrary& clips() { return clips_; }

    void add(AudioSource& source);
    void remove(AudioSource& source);
    // Moves the sound clock on by unscaled seconds.
    void advance(double seconds) { backend_->advance(seconds); }

  private:
    friend class Audio;
    void apply_global_pause(bool paused);

    std::unique_ptr<AudioBackend> backend_;
    AudioClipLibrary clips_;
    std::vector<Ref<AudioSource>> sources_;
};

}  // namespace triform
