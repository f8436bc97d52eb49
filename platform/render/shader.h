#pragma once
// A linked vertex + fragment program. Shader bodies are written without a #version line;
// shader_version_header() is the single place that prepends it, so a phone build can swap the
// desktop header for the OpenGL ES 3.0 one. Bodies stick to what GLSL 300 es also accepts.
#include <glm/glm.hpp>

#include <string>
#include <string_view>
#include <unordered_map>

namespace triform::render {

// The text placed in front of every shader body ("#version ..." plus precision lines).
std::string_view shader_version_header();

class ShaderProgram {
  public:
    ShaderProgram() = default;
    // Compiles and links; on failure logs the error naming `name` and the stage, and the
    // program stays invalid (drawing with it does nothing).
    ShaderProgram(std::string_view name, std::string_view vertex_body,
                  std::string_view fragment_body);
    ~ShaderProgram();
    ShaderProgram(ShaderProgram&& other) noexcept;
    ShaderProgram& operator=(ShaderProgram&& other) noexcept;
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    bool valid() const { return program_ != 0; }
    const std::string& name() const { return name_; }
    // Makes this the current program; returns false when it is invalid.
    bool use() const;

    void set(std::string_view uniform, int value) const;
    void set(std::string_view uniform, float value) const;
    void set(std::string_view uniform, const glm::vec2& value) const;
    void set(std::string_view uniform, const glm::vec3& value) const;
    void set(std::string_view uniform, const glm::vec4& value) const;
    void set(std::string_view uniform, const glm::mat3& value) const;
    void set(std::string_view uniform, const glm::mat4& value) const;

  private:
    int location(std::string_view uniform) const;

    std::string name_;
    unsigned program_ = 0;
    mutable std::unordered_map<std::string, int> locations_;
};

}  // namespace triform::render
