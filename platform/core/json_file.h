#pragma once
// Reading JSON from content, settings and scripts. Every way the text can be wrong (broken
// syntax, a number too large for a double, nesting deeper than the limit) comes back as one
// error line "name: message"; nothing the library throws escapes.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace triform {

// Deepest nesting of lists and objects a document may have.
inline constexpr int kMaxJsonDepth = 256;

// Parses `text`; on failure returns nothing and sets `error` to "shown_name: message".
std::optional<nlohmann::json> parse_json_text(std::string_view text, const std::string& shown_name,
                                              std::string& error);

// Reads and parses `file`; on failure returns nothing and appends "shown_name: message".
std::optional<nlohmann::json> read_json_file(const std::filesystem::path& file,
                                             const std::string& shown_name,
                                             std::vector<std::string>& errors);

// Runs `reader` over a parsed document, turning any library exception it lets out (a value of
// the wrong type read unchecked) into "shown_name: message". Returns false when one was caught.
template <typename Reader>
bool read_json_guarded(const std::string& shown_name, std::vector<std::string>& errors,
                       Reader&& reader) {
    try {
        reader();
        return true;
    } catch (const nlohmann::json::exception& e) {
        errors.push_back(shown_name + ": " + e.what());
        return false;
    }
}

// A short rendering of a value for error messages: at most `max_chars` characters, deep
// values cut off (never recurses more than a few levels).
std::string json_excerpt(const nlohmann::json& value, std::size_t max_chars = 80);

}  // namespace triform
