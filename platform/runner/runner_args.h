#pragma once
// The typed reader every runner action and query reads its fields through. Each reader checks
// presence, type and range (numbers are finite and inside the bounds the caller gives) and
// returns a harmless fallback after recording the first problem, so a handler reads all its
// fields, then does `if (!args.ok()) return false;` before it changes anything.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>
#include <string>

namespace triform {

class Component;
class Engine;
class Input;
class KeyValueStore;
class SceneObject;
class SimRunner;
struct TypeInfo;

class RunnerArgs {
  public:
    RunnerArgs(SimRunner& runner, const nlohmann::json& request);

    SimRunner& runner() { return runner_; }
    Engine& engine();
    Input& input();
    KeyValueStore& store();
    const nlohmann::json& request() const { return request_; }

    bool has(const char* key) const;

    std::string text(const char* key);
    bool flag(const char* key);
    // A finite number in [min, max].
    double number(const char* key, double min, double max);
    // A whole number in [min, max] (2 and 2.0 both count; 2.5 does not).
    long long integer(const char* key, long long min, long long max);
    // [x, y, z], each finite with |v| <= bound.
    glm::vec3 vec3(const char* key, float bound);
    // The object at the path held in `key`, in the running scene.
    SceneObject* object(const char* key);
    // The registered component type named in `key`.
    const TypeInfo* type(const char* key);
    // The component named in `type_key` on the object at the path in `path_key`.
    Component* component(const char* path_key = "path", const char* type_key = "component");
    // A value for an operation taking `argument_type` ("int", "float", "bool", "text").
    bool argument_fits(const nlohmann::json& value, const std::string& argument_type);

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    // Records `message` unless an earlier problem was recorded; returns false.
    bool fail(std::string message);

  private:
    const nlohmann::json* field(const char* key, const char* expected);

    SimRunner& runner_;
    const nlohmann::json& request_;
    std::string error_;
};

// A short description of a value for error lines (never a dump of a large or deep value).
std::string describe_json(const nlohmann::json& value);

}  // namespace triform
