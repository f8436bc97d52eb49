/*
 * Turns object paths from JSON into references by searching the engine's current scene, and
 * answers template lookups from the engine's content.
 */
#include "platform/runner/path_context.h"

#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/runner/runner_args.h"

namespace triform {

// `out` is written only on success: null clears it, while a failure fills `error` and leaves `out`
// as it was.
bool PathContext::resolve(const nlohmann::json& value, ObjectRef& out, std::string& error) const {
    if (value.is_null()) {
        out = {};
        return true;
    }
    if (!value.is_string() || engine_.scene() == nullptr) {
        error = "expected an object path or null, got " + describe_json(value);
        return false;
    }
    SceneObject* object = engine_.scene()->find_path(value.get<std::string>());
    if (object == nullptr) {
        error = "no object at path '" + value.get<std::string>() + "'";
        return false;
    }
    out = object->ref();
    return true;
}

// With no content loaded, no template exists.
bool PathContext::template_exists(std::string_view name) const {
    return engine_.content() != nullptr && engine_.content()->has_template(name);
}

}  // namespace triform
