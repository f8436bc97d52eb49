#pragma once
// The game's settings file (content/settings.json): web addresses and advertising
// identifiers, kept out of the code.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace triform {

class Settings {
  public:
    // Reads a flat JSON object of text values. Errors are listed; what could be read is kept.
    static Settings load(const std::filesystem::path& file, std::vector<std::string>& errors);

    // The text under `key`, or `fallback` when absent.
    std::string get(std::string_view key, std::string_view fallback = "") const;
    bool has(std::string_view key) const { return values_.contains(key); }
    void set(std::string key, std::string value) { values_[std::move(key)] = std::move(value); }

  private:
    std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace triform
