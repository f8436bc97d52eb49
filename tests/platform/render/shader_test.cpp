/*
 * Builds small GLSL programs on the fixture's GL context and checks both outcomes. A good pair
 * links, can be used and logs nothing. A stage that fails to compile, or a pair that fails to
 * link, gives an invalid program and a single log line with its name. Failures are read back
 * through valid() and the recorded log.
 */
#include <gtest/gtest.h>

#include "gl_test_context.h"
#include "platform/core/log.h"
#include "platform/render/shader.h"

namespace triform::render::testing {
namespace {

// Neither source has a #version line: GLSL wants that directive before anything else, and
// shader_version_header() starts with it.
constexpr const char* kVertex =
    "layout(location = 0) in vec3 p;\nvoid main() { gl_Position = vec4(p, 1.0); }\n";
constexpr const char* kFragment =
    "out vec4 c;\nuniform vec4 u_color;\nvoid main() { c = u_color; }\n";

using ShaderTest = GlTest;

TEST_F(ShaderTest, ValidSourcesLink) {
    ShaderProgram program("flat", kVertex, kFragment);
    EXPECT_TRUE(program.valid());
    EXPECT_TRUE(program.use());
    program.set("u_color", glm::vec4(1.0f));
    program.set("u_not_there", 1.0f);  // unknown uniforms are ignored, as GL does
    EXPECT_TRUE(log::drain_recorded().empty());
}

TEST_F(ShaderTest, CompileErrorIsLoggedWithProgramAndStage) {
    ShaderProgram program("broken glow", kVertex, "void main() { this is not glsl; }\n");
    EXPECT_FALSE(program.valid());
    EXPECT_FALSE(program.use());
    program.set("u_color", glm::vec4(1.0f));  // harmless on an invalid program
    std::vector<log::Line> lines = log::drain_recorded();
    // An assertion, because lines[0] is read next. One line also means the compile error is not
    // followed by a second, link error.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("broken glow"), std::string::npos) << lines[0].text;
    EXPECT_NE(lines[0].text.find("fragment"), std::string::npos) << lines[0].text;
}

TEST_F(ShaderTest, LinkErrorIsLogged) {
    // Both stages compile, but the vertex stage has no main() to link.
    ShaderProgram program("mismatch", "void helper() {}\n", kFragment);
    EXPECT_FALSE(program.valid());
    std::vector<log::Line> lines = log::drain_recorded();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find("mismatch"), std::string::npos) << lines[0].text;
}

TEST(ShaderHeader, IsTheOnlyVersionLine) {
    // With a start position of 0, rfind can match only at index 0, so this is a plain "starts
    // with" check.
    EXPECT_EQ(shader_version_header().rfind("#version", 0), 0u);
}

}  // namespace
}  // namespace triform::render::testing
