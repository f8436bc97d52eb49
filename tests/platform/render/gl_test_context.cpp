#include "gl_test_context.h"

#include <SDL2/SDL.h>

#include <memory>

#include "platform/core/log.h"

namespace triform::render::testing {
namespace {

struct SharedContext {
    bool tried = false;
    std::unique_ptr<RenderWindow> window;
    std::unique_ptr<Renderer> renderer;
};

SharedContext& shared_context() {
    static SharedContext context;
    return context;
}

// Makes the context on first use, so tests that need none never start SDL video.
SharedContext& shared() {
    SharedContext& context = shared_context();
    if (!context.tried) {
        context.tried = true;
        WindowSettings settings;
        settings.title = "triform render tests";
        settings.size = kTargetSize;
        settings.mode = WindowMode::Headless;
        context.window = RenderWindow::create(settings);
        if (context.window) {
            // Holds SDL video and the GL driver loaded until exit: unloading Mesa's driver
            // turns its still-referenced allocations into leak reports under the sanitizers.
            SDL_InitSubSystem(SDL_INIT_VIDEO);
            SDL_GL_LoadLibrary(nullptr);
        }
        if (context.window) {
            context.renderer = std::make_unique<Renderer>();
        }
    }
    return context;
}

// Releases GL objects while the context still exists, before static destruction.
class ContextTeardown : public ::testing::Environment {
  public:
    void TearDown() override {
        shared_context().renderer.reset();
        shared_context().window.reset();
    }
};

[[maybe_unused]] ::testing::Environment* const teardown =
    ::testing::AddGlobalTestEnvironment(new ContextTeardown);

}  // namespace

RenderWindow* shared_window() {
    return shared().window.get();
}
Renderer* shared_renderer() {
    return shared().renderer.get();
}

std::filesystem::path test_output_dir() {
    const ::testing::TestInfo* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / "triform_render" /
                                (std::string(info->test_suite_name()) + "." + info->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

void GlTest::SetUp() {
    log::set_console_enabled(false);
    if (shared_window() == nullptr) {
        GTEST_SKIP() << "no OpenGL 3.3 context could be created here";
    }
    window().resize_offscreen(kTargetSize);
    window().bind_target();
    log::drain_recorded();
}

}  // namespace triform::render::testing
