#pragma once
// Field values written by a runner script or the live inspector name objects by path
// ("level/General"); null is no object. Templates are the engine's content's.
#include "platform/core/type_registry.h"

namespace triform {

class Engine;

class PathContext : public RefContext {
  public:
    explicit PathContext(Engine& engine) : engine_(engine) {}
    bool resolve(const nlohmann::json& value, ObjectRef& out, std::string& error) const override;
    bool template_exists(std::string_view name) const override;

  private:
    Engine& engine_;
};

}  // namespace triform
