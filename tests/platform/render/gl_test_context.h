#pragma once
// One headless GL context per test process. Headless windows pick SDL's offscreen driver
// (EGL, no display) unless SDL_VIDEODRIVER says otherwise, so these tests run in CI without
// an X server; where no context can be made at all they skip.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/render/gl_context.h"
#include "platform/render/renderer.h"

namespace triform::render::testing {

inline constexpr glm::ivec2 kTargetSize{320, 240};

// Null when no context could be created.
RenderWindow* shared_window();
Renderer* shared_renderer();

// A fresh folder under the test temp dir, named after the running test.
std::filesystem::path test_output_dir();

class GlTest : public ::testing::Test {
  protected:
    void SetUp() override;
    RenderWindow& window() { return *shared_window(); }
    Renderer& renderer() { return *shared_renderer(); }
};

}  // namespace triform::render::testing
