/*
 * Checks and converts JSON values for the field codecs whose work doesn't sit in the header. The
 * number readers build on one another: read_floats() calls read_float(), which narrows what
 * read_double() has accepted. The colour and rotation codecs use read_floats() in turn and replace
 * its message with one that names the forms they take. A failure is reported by returning false
 * with a message in `error`.
 */
#include "platform/core/field_codec.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

#include "platform/core/rotation_math.h"

namespace triform {
namespace codec_detail {

// Gives the kinds the same words as the codecs' type_name(), so a message can read "expected int,
// got text".
std::string json_kind(const nlohmann::json& value) {
    switch (value.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "bool";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "int";
        case nlohmann::json::value_t::number_float:
            return "float";
        case nlohmann::json::value_t::string:
            return "text";
        case nlohmann::json::value_t::array:
            return "list";
        case nlohmann::json::value_t::object:
            return "object";
        default:
            return "unknown";
    }
}

bool read_int(const nlohmann::json& value, int& out, std::string& error) {
    // Unsigned has to be tested first: is_number_integer() is true for it too, and a value above
    // the signed 64-bit range would turn negative in get<std::int64_t>() and could pass the range
    // check.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(INT32_MAX)) {
            error = "int out of range: " + json_excerpt(value);
            return false;
        }
    } else if (value.is_number_integer()) {
        const std::int64_t v = value.get<std::int64_t>();
        if (v < INT32_MIN || v > INT32_MAX) {
            error = "int out of range: " + json_excerpt(value);
            return false;
        }
    } else {
        // A number written with a fraction lands here even when it is whole: 3.0 is a float to the
        // parser, so it is refused.
        error = "expected int, got " + json_kind(value);
        return false;
    }
    out = static_cast<int>(value.get<std::int64_t>());
    return true;
}

bool read_double(const nlohmann::json& value, double& out, std::string& error) {
    if (!value.is_number()) {
        error = "expected float, got " + json_kind(value);
        return false;
    }
    const double v = value.get<double>();
    if (!std::isfinite(v)) {
        error = "expected a finite float, got " + json_excerpt(value);
        return false;
    }
    out = v;
    return true;
}

namespace {

bool read_float(const nlohmann::json& value, float& out, std::string& error) {
    double v = 0;
    if (!read_double(value, v, error)) {
        return false;
    }
    // 1e39 is a finite double but lies above the largest float, about 3.4e38, so it has to be
    // stopped before the cast.
    if (std::fabs(v) > std::numeric_limits<float>::max()) {
        error = "float out of range: " + json_excerpt(value);
        return false;
    }
    out = static_cast<float>(v);
    return true;
}

}  // namespace

// A count of 1 expects a bare number, not a list of one. Larger counts need a list of exactly that
// length; elements are written as they are read, so a failure part-way leaves the earlier ones
// changed.
bool read_floats(const nlohmann::json& value, float* out, std::size_t count, std::string& error) {
    if (count == 1) {
        return read_float(value, *out, error);
    }
    if (!value.is_array() || value.size() != count) {
        error =
            "expected a list of " + std::to_string(count) + " numbers, got " + json_excerpt(value);
        return false;
    }
    for (std::size_t i = 0; i < count; ++i) {
        if (!value[i].is_number()) {
            error = "expected a list of " + std::to_string(count) + " numbers, got " +
                    json_excerpt(value);
            return false;
        }
        // [1, 1e39, 0] fails here with "[1]: float out of range: 1e+39".
        std::string message;
        if (!read_float(value[i], out[i], message)) {
            error = "[" + std::to_string(i) + "]: " + message;
            return false;
        }
    }
    return true;
}

nlohmann::json encode_object(const ObjectRef& ref) {
    const SceneObject* object = ref.get();
    return object != nullptr ? nlohmann::json(object->path()) : nlohmann::json(nullptr);
}

const TypeInfo* registered_type(std::type_index type) {
    return TypeRegistry::instance().find(type);
}

}  // namespace codec_detail

nlohmann::json FieldCodec<glm::quat>::encode(const glm::quat& q) {
    const glm::vec3 e = euler_degrees_from_quat(q);
    return {e.x, e.y, e.z};
}

bool FieldCodec<glm::quat>::decode(const nlohmann::json& j, glm::quat& out, const RefContext&,
                                   std::string& error) {
    // Read into a local first, so a bad list leaves `out` untouched.
    glm::vec3 degrees;
    if (!codec_detail::read_floats(j, &degrees.x, 3, error)) {
        error = "expected Euler angles [x, y, z] in degrees, got " + json_excerpt(j);
        return false;
    }
    out = quat_from_euler_degrees(degrees);
    return true;
}

bool FieldCodec<Color>::decode(const nlohmann::json& j, Color& out, const RefContext&,
                               std::string& error) {
    if (j.is_string()) {
        const std::string text = j.get<std::string>();
        // strtol() would accept a sign or spaces and stop quietly at a bad digit, so length and
        // characters are checked before any channel is read.
        const bool shape_ok =
            (text.size() == 7 || text.size() == 9) && text[0] == '#' &&
            text.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!shape_ok) {
            error = "expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + json_excerpt(j);
            return false;
        }
        // Two hex digits starting at `at` become 0..1: "#ff8000" gives 1, 128/255 (about 0.502)
        // and 0, with alpha 1 because the text has seven characters.
        auto channel = [&](std::size_t at) {
            return static_cast<float>(std::strtol(text.substr(at, 2).c_str(), nullptr, 16)) /
                   255.0f;
        };
        out = {channel(1), channel(3), channel(5), text.size() == 9 ? channel(7) : 1.0f};
        return true;
    }
    if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
        // The prefilled 1 is the alpha of a three-number list.
        float values[4] = {1, 1, 1, 1};
        if (codec_detail::read_floats(j, values, j.size(), error)) {
            out = {values[0], values[1], values[2], values[3]};
            return true;
        }
    }
    error = "expected a colour [r, g, b(, a)] or \"#rrggbb\", got " + json_excerpt(j);
    return false;
}

bool FieldCodec<TemplateRef>::decode(const nlohmann::json& j, TemplateRef& out,
                                     const RefContext& context, std::string& error) {
    // Null is the written form of an empty reference, so it clears the field.
    if (j.is_null()) {
        out = {};
        return true;
    }
    if (!j.is_string()) {
        error = "expected a template name, got " + codec_detail::json_kind(j);
        return false;
    }
    const std::string name = j.get<std::string>();
    if (!context.template_exists(name)) {
        error = "no template named '" + name + "'";
        return false;
    }
    out.name = name;
    return true;
}

}  // namespace triform
