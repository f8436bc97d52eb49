/*
 * Turns a model name into a loaded asset. get looks in the cache first; on a miss it checks the
 * name, loads the file and stores either the asset or the error text under that name. Map entries
 * don't move, so a returned pointer holds until set_directory clears the cache.
 */
#include "platform/render/model_library.h"

#include <algorithm>

namespace triform::render {
namespace {

bool valid_name(std::string_view name) {
    return !name.empty() && name.size() <= 64 && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '_' || c == '-';
    });
}

}  // namespace

ModelLibrary& ModelLibrary::shared() {
    static ModelLibrary library;
    return library;
}

void ModelLibrary::set_directory(std::filesystem::path directory) {
    // Setting the same folder again keeps the cache, and with it the pointers already handed out.
    if (directory != directory_) {
        directory_ = std::move(directory);
        entries_.clear();
    }
}

const ModelAsset* ModelLibrary::get(std::string_view name, std::string& error) {
    auto it = entries_.find(name);
    if (it == entries_.end()) {
        Entry entry;
        if (!valid_name(name)) {
            entry.error = "'" + std::string(name) +
                          "' is not a model name (letters, digits, '_' and '-' only)";
        } else {
            entry.asset = load_model(directory_ / (std::string(name) + ".glb"), entry.error);
        }
        it = entries_.emplace(std::string(name), std::move(entry)).first;
    }
    if (!it->second.asset) {
        error = it->second.error;
        return nullptr;
    }
    return &*it->second.asset;
}

}  // namespace triform::render
