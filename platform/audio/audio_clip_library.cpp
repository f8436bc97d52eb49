/*
 * Turns sound names into loaded clips and caches each outcome, failures included. The constructor
 * lists the .wav stems once; get then tries the cache, checks the name against the rules and the
 * list, resolves the path, reads the WAV info and has the backend load the samples. A step that
 * fails ends in silent, which stores a silent clip under that name, so later calls return it
 * without another attempt.
 */
#include "platform/audio/audio_clip_library.h"

#include <system_error>

#include "platform/audio/wav_info.h"
#include "platform/core/content_path.h"
#include "platform/core/log.h"

namespace triform {

AudioClipLibrary::AudioClipLibrary(std::filesystem::path sounds_dir, AudioBackend& backend)
    : folder_(std::move(sounds_dir)), backend_(backend) {
    // With an error code, a folder that cannot be opened gives an empty loop instead of an
    // exception, and has then reports no sound as present.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error)) {
        const std::filesystem::path& path = entry.path();
        if (entry.is_regular_file(error) && path.extension() == ".wav") {
            available_.insert(path.stem().string());
        }
    }
    if (error) {
        log::error("audio: cannot list sounds in {}: {}", folder_.string(), error.message());
    }
}

bool AudioClipLibrary::is_safe_name(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

AudioClip& AudioClipLibrary::silent(std::string name, const std::string& why) {
    log::error("audio clip '{}': {}; it stays silent", name, why);
    auto clip = std::make_unique<AudioClip>();
    clip->name = name;
    AudioClip& result = *clip;
    clips_.emplace(std::move(name), std::move(clip));
    return result;
}

const AudioClip& AudioClipLibrary::get(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) {
        return *it->second;
    }
    if (!is_safe_name(name)) {
        return silent(std::string(name),
                      "refused: a clip name is a plain file name without "
                      "'/', '\\' or '..'");
    }
    if (!has(name)) {
        return silent(std::string(name),
                      fmt::format("no file {}.wav in {}", name, folder_.string()));
    }
    auto clip = std::make_unique<AudioClip>();
    clip->name = std::string(name);
    std::filesystem::path file;
    std::string error;
    if (!resolve_content_path(folder_, clip->name + ".wav", file, error)) {
        return silent(std::string(name), error);
    }
    clip->path = file.string();
    WavInfo info;
    // The order matters: the backend is asked to load only once the WAV info was read, so a clip
    // refused here takes up no backend slot.
    if (!read_wav_info(clip->path, info, error) || !backend_.load(*clip, error)) {
        return silent(std::string(name), error);
    }
    clip->length_seconds = info.length_seconds;
    clip->silent = false;
    // The map owns the clip through a pointer, so this reference survives both the move below and
    // later insertions.
    AudioClip& result = *clip;
    clips_.emplace(clip->name, std::move(clip));
    return result;
}

}  // namespace triform
