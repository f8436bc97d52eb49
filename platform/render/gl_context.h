#pragma once
// An SDL window owning an OpenGL 3.3 core context. Visible and hidden windows draw to the
// window's own framebuffer; headless mode draws to an offscreen framebuffer of a fixed size
// (for tests, screenshots and the headless runner), so no display is needed.
#include <glm/glm.hpp>

#include <memory>
#include <string>

union SDL_Event;
struct SDL_Window;

namespace triform::render {

enum class WindowMode { Visible, Hidden, Headless };

struct WindowSettings {
    std::string title = "triform";
    glm::ivec2 size{1280, 720};
    WindowMode mode = WindowMode::Visible;
    bool resizable = true;
    bool vsync = true;
};

class RenderWindow {
  public:
    // Returns nullptr (after logging why) when no window or GL 3.3 context can be made.
    // Headless mode picks SDL's offscreen video driver unless SDL_VIDEODRIVER is set or video
    // is already running, and falls back to the default driver with a hidden window.
    static std::unique_ptr<RenderWindow> create(const WindowSettings& settings);
    ~RenderWindow();
    RenderWindow(const RenderWindow&) = delete;
    RenderWindow& operator=(const RenderWindow&) = delete;

    WindowMode mode() const { return mode_; }
    bool headless() const { return mode_ == WindowMode::Headless; }
    // Pixel size of what is drawn to: the drawable size, or the offscreen framebuffer's.
    glm::ivec2 framebuffer_size() const { return framebuffer_size_; }
    // Name of the SDL video driver in use ("x11", "offscreen", ...).
    std::string video_driver() const;
    // "renderer | version" of the GL implementation, for logs.
    std::string gl_description() const;
    SDL_Window* sdl_window() const { return window_; }

    // Makes this window's context current (after another window's was used).
    void make_current() const;
    // Binds the frame's target (window or offscreen framebuffer) and sets the full viewport.
    void bind_target() const;
    // Tracks resize events of this window; returns true when the framebuffer size changed.
    bool handle_event(const SDL_Event& event);
    // Re-reads the drawable size (after a resize the app noticed some other way).
    void refresh_size();
    // Changes the offscreen framebuffer's size; ignored for windows (the OS sizes those).
    void resize_offscreen(glm::ivec2 size);
    // Presents the frame; for headless mode waits until drawing has finished.
    void present();

    // What the last presented frame drew.
    struct FrameStats {
        unsigned long long draw_calls = 0;
        unsigned long long triangles = 0;
    };
    const FrameStats& last_frame_stats() const { return last_frame_; }

  private:
    RenderWindow() = default;
    bool create_offscreen_target(glm::ivec2 size);
    void destroy_offscreen_target();

    WindowMode mode_ = WindowMode::Visible;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    glm::ivec2 framebuffer_size_{0, 0};
    unsigned offscreen_framebuffer_ = 0;
    unsigned offscreen_colour_ = 0;
    unsigned offscreen_depth_ = 0;
    // SDL's offscreen driver draws to a pbuffer, whose swap neither shows nor flushes anything.
    bool swap_flushes_ = true;
    FrameStats last_frame_;
    unsigned long long draw_calls_before_ = 0;
    unsigned long long triangles_before_ = 0;
};

}  // namespace triform::render
