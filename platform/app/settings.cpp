/*
 * Loads a flat JSON object into a map of texts and collects problems in `errors`, returning
 * whatever could be read.
 */
#include "platform/app/settings.h"

#include <nlohmann/json.hpp>

#include "platform/core/json_file.h"

namespace triform {

Settings Settings::load(const std::filesystem::path& file, std::vector<std::string>& errors) {
    Settings settings;
    std::optional<nlohmann::json> parsed = read_json_file(file, file.string(), errors);
    if (!parsed) {
        return settings;
    }
    const nlohmann::json& document = *parsed;
    if (!document.is_object()) {
        errors.push_back(file.string() + ": expected an object of settings");
        return settings;
    }
    for (const auto& [key, value] : document.items()) {
        if (value.is_string()) {
            settings.values_[key] = value.get<std::string>();
        } else if (value.is_boolean() || value.is_number()) {
            // Stored as JSON text, so true becomes "true" and 0.5 becomes "0.5".
            settings.values_[key] = value.dump();
        } else {
            // Null, lists and nested objects are reported and skipped; the remaining keys still
            // load.
            errors.push_back(file.string() + ": " + key + ": expected text");
        }
    }
    return settings;
}

std::string Settings::get(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string(fallback) : it->second;
}

}  // namespace triform
