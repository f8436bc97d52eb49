/*
 * Parses JSON from text or a file and turns values into short excerpts for error messages.
 * read_json_file() loads the whole file and hands it to parse_json_text(), which scans the nesting
 * depth before parsing; failures come back as std::nullopt with a message that starts with the
 * shown name. json_excerpt() lets append_excerpt() run past the limit, then trims the result.
 */
#include "platform/core/json_file.h"

#include <fstream>
#include <sstream>

namespace triform {
namespace {

// The library's messages start with "[json.exception.kind.N] "; the reader wants the rest.
std::string library_message(const nlohmann::json::exception& e) {
    std::string text = e.what();
    if (!text.empty() && text.front() == '[') {
        const std::size_t end = text.find("] ");
        if (end != std::string::npos) {
            text.erase(0, end + 2);
        }
    }
    return text;
}

// The parser itself copes with any depth, but everything that walks a value afterwards
// (copies, dumps, the loader) recurses, so deep documents are turned away before parsing.
bool nesting_within_limit(std::string_view text, std::size_t& offset) {
    // Brackets inside strings don't count, so strings are tracked, with `escaped` keeping an
    // escaped quote from ending one. Mismatched brackets aren't noticed here; the parser reports
    // them.
    int depth = 0;
    bool in_string = false;
    bool escaped = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (in_string) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                in_string = false;
            }
            continue;
        }
        if (c == '"') {
            in_string = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kMaxJsonDepth) {
                offset = i;
                return false;
            }
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

// Non-empty lists and objects at depth 3 shrink to a marker, so [[[[1]]]] shows as [[[[...]]]].
// Length is checked between pieces, not within them, so `out` can end up longer than max_chars.
void append_excerpt(const nlohmann::json& value, int depth, std::size_t max_chars,
                    std::string& out) {
    if (out.size() > max_chars) {
        return;
    }
    if (value.is_array() || value.is_object()) {
        const bool array = value.is_array();
        if (depth >= 3 && !value.empty()) {
            out += array ? "[...]" : "{...}";
            return;
        }
        out += array ? "[" : "{";
        bool first = true;
        for (auto it = value.begin(); it != value.end() && out.size() <= max_chars; ++it) {
            out += first ? "" : ", ";
            first = false;
            if (!array) {
                // Dumping the key as a JSON value adds quotes and escapes; the replace handler
                // substitutes invalid UTF-8 where the default would throw.
                out += nlohmann::json(it.key()).dump(-1, ' ', false,
                                                     nlohmann::json::error_handler_t::replace);
                out += ": ";
            }
            append_excerpt(*it, depth + 1, max_chars, out);
        }
        out += array ? "]" : "}";
        return;
    }
    out += value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

std::optional<nlohmann::json> parse_json_text(std::string_view text, const std::string& shown_name,
                                              std::string& error) {
    std::size_t offset = 0;
    if (!nesting_within_limit(text, offset)) {
        error = shown_name + ": broken JSON: lists and objects nested deeper than " +
                std::to_string(kMaxJsonDepth) + " levels (at byte " + std::to_string(offset) + ")";
        return std::nullopt;
    }
    try {
        // A document that is just null is a success: the optional then holds a JSON null, unlike
        // std::nullopt.
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        // parse_error for broken text, out_of_range for numbers beyond a double (1e400).
        error = shown_name + ": broken JSON: " + library_message(e);
        return std::nullopt;
    }
}

std::optional<nlohmann::json> read_json_file(const std::filesystem::path& file,
                                             const std::string& shown_name,
                                             std::vector<std::string>& errors) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        errors.push_back(shown_name + ": can't be read");
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    // An empty file is no read error; it goes on to the parser, which reports it as broken JSON.
    if (in.bad()) {
        errors.push_back(shown_name + ": can't be read");
        return std::nullopt;
    }
    std::string error;
    std::optional<nlohmann::json> document = parse_json_text(text.str(), shown_name, error);
    if (!document) {
        errors.push_back(error);
    }
    return document;
}

std::string json_excerpt(const nlohmann::json& value, std::size_t max_chars) {
    std::string out;
    append_excerpt(value, 0, max_chars, out);
    if (out.size() > max_chars) {
        // The limit counts bytes. Bytes of the form 10xxxxxx continue a character, so if the cut
        // lands on the second byte of "é" (C3 A9) it moves back to C3 and drops both.
        std::size_t cut = max_chars;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) {
            --cut;  // not inside a UTF-8 sequence
        }
        out.resize(cut);
        out += "...";
    }
    return out;
}

}  // namespace triform
