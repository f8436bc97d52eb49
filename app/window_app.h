#pragma once
// The desktop front end: an SDL window with a GL 3.3 context, the real-time frame loop,
// SDL events turned into Input, resizing, going to the background, quitting and F12
// screenshots. The scene must already be loaded into the game's engine.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL_events.h>
#include <glm/vec2.hpp>

#include "app/finger_feed.h"
#include "app/frame_statistics.h"
#include "platform/render/gl_context.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_renderer.h"

namespace triform {

class GameApp;
class LiveEditorPanel;
class SimRunner;
class WindowRecorder;

// Hooks every module that offers debug lines (physics) to the renderer's F1 overlay.
void add_debug_line_sources(SceneRenderer& renderer);

// Keeps SDL video and the GL driver loaded until the process ends (call after making a window).
void keep_gl_driver_loaded();

// True when an X or Wayland display is named in the environment.
bool display_available();

class WindowApp {
  public:
    // Opens the window at `size` (pixels); returns null (logged) when no window or context
    // can be made.
    static std::unique_ptr<WindowApp> open(GameApp& game, glm::ivec2 size = {1280, 720});
    ~WindowApp();

    // Runs frames until the window closes or the game quits; returns the exit code.
    int run();
    // Called before each frame's input is read (the autoplay player queues its touches here),
    // with the unscaled game time.
    void set_before_frame(std::function<void(double)> hook) { before_frame_ = std::move(hook); }
    // Told of every frame stepped; F9 and F10 reach it. Null: none.
    void set_recorder(WindowRecorder* recorder) { recorder_ = recorder; }
    // Plays a runner script in the window: its actions at their game times, at its fixed frame
    // time, alongside the player's own input; the window closes at the script's end. `speed`
    // paces game time against the clock (1 = real time, 2 = twice as fast, 0 = unpaced);
    // every `draw_every`-th frame is drawn. Returns 2 when an action fails.
    int run_script(SimRunner& runner, double speed, long draw_every = 1);

    // Turns one SDL event into input, window or app changes (public for the frame loop's
    // tests and tools that feed events).
    void handle_event(const SDL_Event& event);
    SceneRenderer& scene_renderer() { return *scene_renderer_; }

  private:
    explicit WindowApp(GameApp& game);
    void pause_input_and_save();
    void on_key(int sdl_keycode, bool down);
    // The small id a touchscreen finger gets while it is down (0, 1, ... like a phone's).
    int finger_slot(long long sdl_finger, bool allocate);
    void save_screenshot_now();
    // Polls and handles this frame's events; false once the window is to close.
    bool pump_events();
    // Draws the frame (unless minimised) and presents it.
    void draw_frame();
    // With the debug lines (F1): the last frame's draw calls and triangles, top left.
    void draw_frame_stats();
    // After each step: the recorder sees the frame, the statistics its real duration.
    void frame_stepped(double real_seconds);
    // F4: the live editor opens (set up the first time) or closes.
    void toggle_live_editor();
    // A window closing ends a recording asked for.
    void finish_recording();

    GameApp& game_;
    std::unique_ptr<render::RenderWindow> window_;
    std::unique_ptr<render::Renderer> renderer_;
    std::unique_ptr<SceneRenderer> scene_renderer_;
    // Made the first time F4 is pressed.
    std::unique_ptr<LiveEditorPanel> live_editor_;
    FrameStatistics frame_statistics_;
    std::map<long long, int> fingers_;
    // Finger events a test feeds in (TRIFORM_FINGER_FEED); null without one.
    std::unique_ptr<FingerFeed> finger_feed_;
    std::vector<SDL_Event> deferred_;  // events held for the next frame
    std::function<void(double)> before_frame_;
    WindowRecorder* recorder_ = nullptr;
    bool running_ = true;
    bool minimized_ = false;
    bool screenshot_requested_ = false;
};

}  // namespace triform
