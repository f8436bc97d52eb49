#pragma once
// The game's sound effects by name: <sounds dir>/<name>.wav. The list of names is the set
// of files present when the library opens; a name is never turned into any other path, so
// names with '/', '\' or ".." are refused. A refused, missing or broken clip is silent and
// its error is logged once.
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"

namespace triform {

class AudioClipLibrary {
  public:
    AudioClipLibrary(std::filesystem::path sounds_dir, AudioBackend& backend);

    // Loads on first use. The reference stays valid for the library's life.
    const AudioClip& get(std::string_view name);
    bool has(std::string_view name) const { return available_.count(name) != 0; }
    std::vector<std::string> names() const { return {available_.begin(), available_.end()}; }
    const std::filesystem::path& folder() const { return folder_; }

    static bool is_safe_name(std::string_view name);

  private:
    AudioClip& silent(std::string name, const std::string& why);

    std::filesystem::path folder_;
    AudioBackend& backend_;
    std::set<std::string, std::less<>> available_;
    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
};

}  // namespace triform
