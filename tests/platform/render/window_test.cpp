/*
 * Checks the size a window reports, both for the shared headless target and for a hidden SDL
 * window that is resized while the test runs.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "gl_test_context.h"
#include "platform/render/screenshot.h"

namespace triform::render::testing {
namespace {

class WindowTest : public GlTest {
  protected:
    void TearDown() override {
        // The window is shared between tests, so its context is made current again in case the
        // test created another window.
        if (shared_window() != nullptr) {
            window().make_current();
        }
    }
};

TEST_F(WindowTest, HeadlessTargetHasTheRequestedSize) {
    EXPECT_TRUE(window().headless());
    EXPECT_EQ(window().framebuffer_size(), kTargetSize);
    EXPECT_EQ(read_pixels(window()).size, kTargetSize);
}

TEST_F(WindowTest, ResizeEventsUpdateTheDrawableSizeOfTheirOwnWindow) {
    WindowSettings settings;
    settings.size = {200, 100};
    settings.mode = WindowMode::Hidden;
    std::unique_ptr<RenderWindow> hidden = RenderWindow::create(settings);
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->framebuffer_size(), glm::ivec2(200, 100));

    SDL_SetWindowSize(hidden->sdl_window(), 300, 150);
    SDL_PumpEvents();
    bool changed = false;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        EXPECT_FALSE(window().handle_event(event));  // not the headless window's event
        // handle_event() stands first so that it still runs for every event once changed is true;
        // the other order would skip it.
        changed = hidden->handle_event(event) || changed;
    }
    EXPECT_TRUE(changed);
    EXPECT_EQ(hidden->framebuffer_size(), glm::ivec2(300, 150));
}

}  // namespace
}  // namespace triform::render::testing
