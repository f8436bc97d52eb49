/*
 * Builds a GL program from two shader bodies and passes uniform values to it. The constructor
 * compiles both stages through compile_stage, links them, and stores the program only when each
 * step succeeded, so a zero handle marks a failure that has already been logged. Callers check
 * use() first and then call set(), because the uniform calls write to whichever program is
 * current. The set() overloads find their uniform through location(), which remembers the answers
 * per program.
 */
#include "platform/render/shader.h"

#include <glm/gtc/type_ptr.hpp>

#include <utility>

#include "platform/core/log.h"
#include "platform/render/gl_functions.h"

namespace triform::render {
namespace {

// Returns 0 after logging the driver's message, with the failed shader already deleted; on success
// the caller owns the handle.
GLuint compile_stage(std::string_view program_name, GLenum stage, std::string_view body) {
    // The header goes first because GLSL accepts only whitespace and comments ahead of #version.
    // Copying into a string also gives the terminator that the null length argument below relies
    // on.
    std::string source(shader_version_header());
    source += body;
    GLuint shader = gl::CreateShader(stage);
    const char* text = source.c_str();
    gl::ShaderSource(shader, 1, &text, nullptr);
    gl::CompileShader(shader);
    GLint ok = 0;
    gl::GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) {
        return shader;
    }
    char info[2048] = {};
    gl::GetShaderInfoLog(shader, sizeof(info), nullptr, info);
    log::error("render: shader '{}' {} stage failed to compile: {}", program_name,
               stage == GL_VERTEX_SHADER ? "vertex" : "fragment", info);
    gl::DeleteShader(shader);
    return 0;
}

}  // namespace

std::string_view shader_version_header() {
    // Desktop GL 3.3 core. An ES build replaces this with "#version 300 es" and precision lines.
    return "#version 330 core\n";
}

ShaderProgram::ShaderProgram(std::string_view name, std::string_view vertex_body,
                             std::string_view fragment_body)
    : name_(name) {
    GLuint vertex = compile_stage(name, GL_VERTEX_SHADER, vertex_body);
    GLuint fragment = compile_stage(name, GL_FRAGMENT_SHADER, fragment_body);
    // Both stages were compiled before this check, so one run reports errors in either. The stage
    // that did compile must be deleted here, as no program will own it.
    if (vertex == 0 || fragment == 0) {
        if (vertex != 0) {
            gl::DeleteShader(vertex);
        }
        if (fragment != 0) {
            gl::DeleteShader(fragment);
        }
        return;
    }
    GLuint program = gl::CreateProgram();
    gl::AttachShader(program, vertex);
    gl::AttachShader(program, fragment);
    gl::LinkProgram(program);
    // GL only marks an attached shader for deletion, so both live until the program itself is
    // deleted, including on the link failure path.
    gl::DeleteShader(vertex);
    gl::DeleteShader(fragment);
    GLint ok = 0;
    gl::GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        char info[2048] = {};
        gl::GetProgramInfoLog(program, sizeof(info), nullptr, info);
        log::error("render: shader '{}' failed to link: {}", name, info);
        gl::DeleteProgram(program);
        return;
    }
    program_ = program;
}

ShaderProgram::~ShaderProgram() {
    if (program_ != 0) {
        gl::DeleteProgram(program_);
    }
}

ShaderProgram::ShaderProgram(ShaderProgram&& other) noexcept
    : name_(std::move(other.name_)),
      program_(std::exchange(other.program_, 0)),
      locations_(std::move(other.locations_)) {}

ShaderProgram& ShaderProgram::operator=(ShaderProgram&& other) noexcept {
    if (this != &other) {
        if (program_ != 0) {
            gl::DeleteProgram(program_);
        }
        name_ = std::move(other.name_);
        // Zeroing the source keeps its destructor from deleting the handle now held here. The
        // cached locations move along because they are valid only for that program.
        program_ = std::exchange(other.program_, 0);
        locations_ = std::move(other.locations_);
    }
    return *this;
}

// On false the previously current program stays bound.
bool ShaderProgram::use() const {
    if (program_ == 0) {
        return false;
    }
    gl::UseProgram(program_);
    return true;
}

int ShaderProgram::location(std::string_view uniform) const {
    std::string key(uniform);
    auto found = locations_.find(key);
    if (found != locations_.end()) {
        return found->second;
    }
    // A -1 is cached too, for a missing or optimised-out uniform as well as an invalid program; GL
    // silently ignores writes to it.
    int where = program_ == 0 ? -1 : gl::GetUniformLocation(program_, key.c_str());
    locations_.emplace(std::move(key), where);
    return where;
}

void ShaderProgram::set(std::string_view uniform, int value) const {
    gl::Uniform1i(location(uniform), value);
}
void ShaderProgram::set(std::string_view uniform, float value) const {
    gl::Uniform1f(location(uniform), value);
}
void ShaderProgram::set(std::string_view uniform, const glm::vec2& value) const {
    gl::Uniform2fv(location(uniform), 1, glm::value_ptr(value));
}
void ShaderProgram::set(std::string_view uniform, const glm::vec3& value) const {
    gl::Uniform3fv(location(uniform), 1, glm::value_ptr(value));
}
void ShaderProgram::set(std::string_view uniform, const glm::vec4& value) const {
    gl::Uniform4fv(location(uniform), 1, glm::value_ptr(value));
}
// GL_FALSE means no transpose: glm already stores matrices column by column, as GL expects.
void ShaderProgram::set(std::string_view uniform, const glm::mat3& value) const {
    gl::UniformMatrix3fv(location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}
void ShaderProgram::set(std::string_view uniform, const glm::mat4& value) const {
    gl::UniformMatrix4fv(location(uniform), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace triform::render
