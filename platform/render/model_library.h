#pragma once
// The content folder's models by name: "titan" is models/titan.glb. Each is read once and
// kept (or its error kept, so a broken file is reported once, not every frame). Names are
// letters, digits, '_' and '-' only: a name is never a path.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>

#include "platform/render/model_asset.h"

namespace triform::render {

class ModelLibrary {
  public:
    // The one library of the process (the renderer draws from it, `triform check` asks it).
    static ModelLibrary& shared();

    // Where models are read from; changing it forgets what was read.
    void set_directory(std::filesystem::path directory);
    const std::filesystem::path& directory() const { return directory_; }

    // The named model, or null with `error` saying why (the file and the field at fault).
    const ModelAsset* get(std::string_view name, std::string& error);

  private:
    struct Entry {
        std::optional<ModelAsset> asset;
        std::string error;
    };
    std::filesystem::path directory_;
    std::map<std::string, Entry, std::less<>> entries_;
};

}  // namespace triform::render
