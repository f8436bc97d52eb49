#pragma once
// One engine's sound output: the backend, the clips and the sources that are enabled.
// Audio::set_paused reaches every runtime, like a listener-wide pause.
#include <filesystem>
#include <memory>
#include <string>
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

    // Every play a source was asked for (main clip or one-shot), kept until taken: the
    // runner's sound query reads them. The oldest go once kMaxPlays wait.
    struct Play {
        std::string source;  // the object's path
        std::string clip;
        bool one_shot = false;
    };
    static constexpr std::size_t kMaxPlays = 1000;
    void record_play(Play play);
    std::vector<Play> take_plays();

  private:
    friend class Audio;
    void apply_global_pause(bool paused);

    std::unique_ptr<AudioBackend> backend_;
    AudioClipLibrary clips_;
    std::vector<Ref<AudioSource>> sources_;
    std::vector<Play> plays_;
};

}  // namespace triform
