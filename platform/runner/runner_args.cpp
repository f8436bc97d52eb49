/*
 * Reads typed arguments out of one JSON request and turns bad input into an error message instead
 * of an exception. The value readers go through field(), check type and range, then return the
 * value or a fallback after calling fail(). Object, type and component lookups build on text() and
 * return null on failure. Since a fallback can look like real input, the recorded error is what
 * tells the two apart.
 */
#include "platform/runner/runner_args.h"

#include <fmt/format.h>

#include <cfloat>
#include <climits>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/core/type_registry.h"
#include "platform/runner/sim_runner.h"

namespace triform {

using nlohmann::json;

// Lists and objects are summarized and text is cut after 40 bytes, so an error message stays short
// whatever was sent. dump() adds the quotes and escapes.
std::string describe_json(const json& value) {
    switch (value.type()) {
        case json::value_t::array:
            return fmt::format("a list of {}", value.size());
        case json::value_t::object:
            return "an object";
        case json::value_t::string: {
            const std::string& text = value.get_ref<const std::string&>();
            return text.size() <= 40 ? json(text).dump() : json(text.substr(0, 40)).dump() + "...";
        }
        default:
            return value.dump();
    }
}

RunnerArgs::RunnerArgs(SimRunner& runner, const json& request)
    : runner_(runner), request_(request) {}

Engine& RunnerArgs::engine() {
    return runner_.engine();
}
Input& RunnerArgs::input() {
    return runner_.input();
}
KeyValueStore& RunnerArgs::store() {
    return runner_.store();
}

bool RunnerArgs::has(const char* key) const {
    return request_.is_object() && request_.contains(key);
}

// The first message wins, so a follow-on failure can't hide its cause. The constant false lets a
// caller fail and return in one statement.
bool RunnerArgs::fail(std::string message) {
    if (error_.empty()) {
        error_ = std::move(message);
    }
    return false;
}

// Returns a pointer to the value within the request, or null once the missing key has been
// reported.
const json* RunnerArgs::field(const char* key, const char* expected) {
    if (!has(key)) {
        fail(fmt::format("needs \"{}\" ({})", key, expected));
        return nullptr;
    }
    return &request_[key];
}

std::string RunnerArgs::text(const char* key) {
    const json* value = field(key, "text");
    if (value == nullptr) {
        return {};
    }
    if (!value->is_string()) {
        fail(fmt::format("{}: expected text, got {}", key, describe_json(*value)));
        return {};
    }
    return value->get<std::string>();
}

bool RunnerArgs::flag(const char* key) {
    const json* value = field(key, "true or false");
    if (value == nullptr) {
        return false;
    }
    if (!value->is_boolean()) {
        fail(fmt::format("{}: expected true or false, got {}", key, describe_json(*value)));
        return false;
    }
    return value->get<bool>();
}

double RunnerArgs::number(const char* key, double min, double max) {
    const json* value = field(key, "number");
    if (value == nullptr) {
        return min;
    }
    // NaN stands in for anything that isn't a number, so the one test below rejects wrong types
    // and out-of-range values alike. Both bounds are allowed.
    const double v = value->is_number() ? value->get<double>() : NAN;
    if (!std::isfinite(v) || v < min || v > max) {
        fail(fmt::format("{}: expected a number from {:g} to {:g}, got {}", key, min, max,
                         describe_json(*value)));
        return min;
    }
    return v;
}

long long RunnerArgs::integer(const char* key, long long min, long long max) {
    const json* value = field(key, "integer");
    if (value == nullptr) {
        return min;
    }
    long long v = 0;
    bool fits = false;
    // Unsigned is tested first because is_number_integer() is also true for unsigned values. One
    // above LLONG_MAX is refused here instead of wrapping to a negative number.
    if (value->is_number_unsigned()) {
        const auto u = value->get<unsigned long long>();
        fits = u <= static_cast<unsigned long long>(LLONG_MAX);
        v = fits ? static_cast<long long>(u) : 0;
    } else if (value->is_number_integer()) {
        v = value->get<long long>();
        fits = true;
    } else if (value->is_number_float()) {
        // Compared as doubles first: converting an out-of-range double to an integer is undefined.
        const double d = value->get<double>();
        // A float passes only when whole: 3.0 reads as 3, while 3.5 fails.
        fits = std::isfinite(d) && d == std::trunc(d) && d >= static_cast<double>(min) &&
               d <= static_cast<double>(max);
        v = fits ? static_cast<long long>(d) : 0;
    }
    if (!fits || v < min || v > max) {
        fail(fmt::format("{}: expected a whole number from {} to {}, got {}", key, min, max,
                         describe_json(*value)));
        return min;
    }
    return v;
}

glm::vec3 RunnerArgs::vec3(const char* key, float bound) {
    const json* value = field(key, "[x, y, z]");
    if (value == nullptr) {
        return glm::vec3(0.0f);
    }
    glm::vec3 out(0.0f);
    bool fits = value->is_array() && value->size() == 3;
    // Stops at the first bad item, since `fits` is part of the loop condition.
    for (std::size_t i = 0; fits && i < 3; ++i) {
        const json& item = (*value)[i];
        const double d = item.is_number() ? item.get<double>() : NAN;
        fits = std::isfinite(d) && std::fabs(d) <= bound;
        out[static_cast<glm::length_t>(i)] = fits ? static_cast<float>(d) : 0.0f;
    }
    if (!fits) {
        fail(fmt::format(
            "{}: expected [x, y, z], each a number from {:g} to {:g}, got {}", key, -bound, bound,
            value->is_array() && value->size() <= 4 ? value->dump() : describe_json(*value)));
        return glm::vec3(0.0f);
    }
    return out;
}

SceneObject* RunnerArgs::object(const char* key) {
    const std::string path = text(key);
    // An empty path may be what the request said, so ok() decides, not the text. An error recorded
    // by an earlier read also ends the lookup here.
    if (!ok()) {
        return nullptr;
    }
    Scene* scene = engine().scene();
    SceneObject* found = scene != nullptr ? scene->find_path(path) : nullptr;
    if (found == nullptr) {
        fail("no object at path '" + path + "'");
    }
    return found;
}

const TypeInfo* RunnerArgs::type(const char* key) {
    const std::string name = text(key);
    if (!ok()) {
        return nullptr;
    }
    const TypeInfo* found = TypeRegistry::instance().find(name);
    if (found == nullptr) {
        fail("unknown component type '" + name + "'");
    }
    return found;
}

Component* RunnerArgs::component(const char* path_key, const char* type_key) {
    SceneObject* found = object(path_key);
    // The type is read only once the object is found, so a non-null `kind` also means `found` is
    // non-null, and a bad path is reported before a bad type.
    const TypeInfo* kind = found != nullptr ? type(type_key) : nullptr;
    if (kind == nullptr) {
        return nullptr;
    }
    Component* component = found->get_component_by_type_name(kind->name);
    if (component == nullptr) {
        fail("object '" + found->path() + "' has no " + kind->name);
    }
    return component;
}

// Checks a value against a type name without converting it. A name other than the four below is
// accepted with any value.
bool RunnerArgs::argument_fits(const json& value, const std::string& argument_type) {
    bool fits = true;
    if (argument_type == "int") {
        // The unsigned test catches what the signed reads miss: 18446744073709551615 reads as -1
        // through long long and would pass both bounds.
        fits = value.is_number_integer() && value.get<long long>() >= INT_MIN &&
               value.get<long long>() <= INT_MAX &&
               !(value.is_number_unsigned() && value.get<unsigned long long>() > INT_MAX);
    } else if (argument_type == "float") {
        // The limit is FLT_MAX because a double such as 1e39 is finite but doesn't fit in a float.
        fits = value.is_number() && std::isfinite(value.get<double>()) &&
               std::fabs(value.get<double>()) <= FLT_MAX;
    } else if (argument_type == "bool") {
        fits = value.is_boolean();
    } else if (argument_type == "text") {
        fits = value.is_string();
    }
    if (!fits) {
        return fail("arg: expected " + argument_type + ", got " + describe_json(value));
    }
    return true;
}

}  // namespace triform
