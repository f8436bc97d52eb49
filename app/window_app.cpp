#include "app/window_app.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "app/finger_feed.h"
#include "app/game_app.h"
#include "app/live_editor_panel.h"
#include "app/window_recorder.h"
#include "platform/core/debug_lines.h"
#include "platform/core/log.h"
#include "platform/render/screenshot.h"
#include "platform/runner/sim_runner.h"

namespace triform {
namespace {

bool key_for(int sdl_keycode, Key& out) {
    switch (sdl_keycode) {
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            out = Key::Escape;
            return true;
        case SDLK_z:
            out = Key::Z;
            return true;
        case SDLK_SPACE:
            out = Key::Space;
            return true;
        case SDLK_LEFT:
            out = Key::Left;
            return true;
        case SDLK_RIGHT:
            out = Key::Right;
            return true;
        case SDLK_UP:
            out = Key::Up;
            return true;
        case SDLK_DOWN:
            out = Key::Down;
            return true;
        case SDLK_w:
            out = Key::W;
            return true;
        case SDLK_a:
            out = Key::A;
            return true;
        case SDLK_s:
            out = Key::S;
            return true;
        case SDLK_d:
            out = Key::D;
            return true;
        case SDLK_F1:
            out = Key::F1;
            return true;
        case SDLK_F2:
            out = Key::F2;
            return true;
        case SDLK_F12:
            out = Key::F12;
            return true;
        default:
            return false;
    }
}

int mouse_button_index(Uint8 sdl_button) {
    switch (sdl_button) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;  // Input makes it a second finger, for pinches with a mouse
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

// Screenshots go to a folder of their own in the user's data folder (beside the progress
// store), never into whatever folder the game was started from.
std::filesystem::path screenshots_folder() {
    const char* data_home = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path folder;
    if (data_home != nullptr && std::filesystem::path(data_home).is_absolute()) {
        folder = std::filesystem::path(data_home) / "triform" / "screenshots";
    } else if (home != nullptr && *home != '\0') {
        folder = std::filesystem::path(home) / ".local" / "share" / "triform" / "screenshots";
    } else {
        folder = std::filesystem::current_path() / "screenshots";
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        log::error("screenshots: cannot create folder {}: {}", folder.string(), error.message());
    }
    return folder;
}

std::filesystem::path screenshot_path() {
    const std::time_t now = std::time(nullptr);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", std::localtime(&now));
    const std::filesystem::path folder = screenshots_folder();
    std::filesystem::path path = folder / (std::string("triform-") + stamp + ".png");
    for (int n = 2; std::filesystem::exists(path); ++n) {
        path = folder / (std::string("triform-") + stamp + "-" + std::to_string(n) + ".png");
    }
    return std::filesystem::absolute(path);
}

// Whether `event` releases a button or finger pressed earlier in this frame's `pressed`
// list; presses are added to it.
bool releases_press_of_this_frame(const SDL_Event& event,
                                  std::vector<std::pair<Uint32, long long>>& pressed) {
    auto find = [&](Uint32 kind, long long id) {
        return std::find(pressed.begin(), pressed.end(), std::make_pair(kind, id)) != pressed.end();
    };
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
            pressed.emplace_back(SDL_MOUSEBUTTONDOWN, event.button.button);
            return false;
        case SDL_MOUSEBUTTONUP:
            return find(SDL_MOUSEBUTTONDOWN, event.button.button);
        case SDL_FINGERDOWN:
            pressed.emplace_back(SDL_FINGERDOWN, static_cast<long long>(event.tfinger.fingerId));
            return false;
        case SDL_FINGERUP:
            return find(SDL_FINGERDOWN, static_cast<long long>(event.tfinger.fingerId));
        default:
            return false;
    }
}

}  // namespace

void add_debug_line_sources(SceneRenderer& renderer) {
    // Every scene system that offers debug lines (physics, navigation) is drawn.
    renderer.add_debug_line_source([](Scene& scene, std::vector<DebugSegment>& out) {
        std::vector<DebugLine> lines;
        for (const auto& system : scene.systems()) {
            if (auto* source = dynamic_cast<DebugLineProvider*>(system.get())) {
                source->debug_lines(lines);
            }
        }
        for (const DebugLine& line : lines) {
            out.push_back({line.from, line.to, line.colour});
        }
    });
}

void keep_gl_driver_loaded() {
    // Held until exit: unloading Mesa's driver at the window's end turns its still-referenced
    // allocations into leak reports under the sanitizers.
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    SDL_GL_LoadLibrary(nullptr);
}

bool display_available() {
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0') {
            return true;
        }
    }
    return false;
}

std::unique_ptr<WindowApp> WindowApp::open(GameApp& game, glm::ivec2 size) {
    std::unique_ptr<WindowApp> app(new WindowApp(game));
    // By default SDL drops a click that comes within a few milliseconds of the window gaining
    // focus. The window's opening events carry that focus, and a click made while the first
    // scene loads is read in the same batch: it was lost, as was a click read together with
    // the focus of a return to the window. A phone game has no click that only focuses.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    render::WindowSettings settings;
    settings.title = "triform";
    settings.size = size;
    settings.mode = render::WindowMode::Visible;
    settings.resizable = true;
    app->window_ = render::RenderWindow::create(settings);
    if (!app->window_) {
        return nullptr;
    }
    keep_gl_driver_loaded();
    app->renderer_ = std::make_unique<render::Renderer>();
    if (!app->renderer_->ready()) {
        log::error("the window's shaders did not compile (see above)");
        return nullptr;
    }
    app->scene_renderer_ =
        std::make_unique<SceneRenderer>(*app->renderer_, game.content().directory());
    add_debug_line_sources(*app->scene_renderer_);
    game.input().set_screen_size(app->window_->framebuffer_size());
    game.input().set_mouse_emulates_touch(true);
    app->finger_feed_ = FingerFeed::from_environment();
    game.app_services().set_url_launcher(
        [](const std::string& url) { return SDL_OpenURL(url.c_str()) == 0; });
    log::info("window {}x{} on {} ({})", app->window_->framebuffer_size().x,
              app->window_->framebuffer_size().y, app->window_->video_driver(),
              app->window_->gl_description());
    return app;
}

WindowApp::WindowApp(GameApp& game) : game_(game) {}

WindowApp::~WindowApp() {
    game_.app_services().set_url_launcher(nullptr);
    // GL objects go while the context is still there.
    live_editor_.reset();
    scene_renderer_.reset();
    renderer_.reset();
    window_.reset();
}

void WindowApp::pause_input_and_save() {
    game_.input().release_all();
    fingers_.clear();
    game_.flush_store();
}

int WindowApp::finger_slot(long long sdl_finger, bool allocate) {
    if (auto it = fingers_.find(sdl_finger); it != fingers_.end()) {
        return it->second;
    }
    if (!allocate) {
        return -1;
    }
    int slot = 0;
    for (bool taken = true; taken; ++slot) {
        taken = false;
        for (const auto& [id, used] : fingers_) {
            taken = taken || used == slot;
        }
        if (!taken) {
            break;
        }
    }
    fingers_[sdl_finger] = slot;
    return slot;
}

void WindowApp::on_key(int sdl_keycode, bool down) {
    // Developer keys, never the game's: F4 opens and closes the live editor, F9 starts and
    // stops a recording, F10 writes a bug report.
    if (down && sdl_keycode == SDLK_F4) {
        toggle_live_editor();
        return;
    }
    if (recorder_ != nullptr && down && sdl_keycode == SDLK_F9) {
        recorder_->toggle_recording();
        return;
    }
    if (recorder_ != nullptr && down && sdl_keycode == SDLK_F10) {
        recorder_->write_bug_report();
        return;
    }
    Key key;
    if (!key_for(sdl_keycode, key)) {
        return;
    }
    game_.input().key_event(key, down);
    if (down && key == Key::F1) {
        scene_renderer_->toggle_debug_drawing();
        log::info("debug lines {}", scene_renderer_->debug_drawing() ? "on" : "off");
    }
    if (down && key == Key::F12) {
        screenshot_requested_ = true;
    }
}

void WindowApp::toggle_live_editor() {
    if (!live_editor_) {
        live_editor_ = LiveEditorPanel::create(window_->sdl_window(), game_.engine());
        if (!live_editor_) {
            return;
        }
    }
    live_editor_->toggle();
    if (live_editor_->open()) {
        game_.input().release_all();  // what is held now would stay held under the panel
    }
    log::info("inspector {}", live_editor_->open() ? "open" : "closed");
}

void WindowApp::handle_event(const SDL_Event& event) {
    if (live_editor_ && live_editor_->handle_event(event)) {
        return;  // the panel's, not the game's
    }
    Input& input = game_.input();
    const glm::vec2 drawable(window_->framebuffer_size());
    // Window coordinates are points from the top-left; Input wants pixels from the
    // bottom-left. On high-density screens points and pixels differ.
    auto to_pixels = [&](int x, int y) {
        int w = 0;
        int h = 0;
        SDL_GetWindowSize(window_->sdl_window(), &w, &h);
        const glm::vec2 scale = w > 0 && h > 0 ? drawable / glm::vec2(w, h) : glm::vec2(1.0f);
        return glm::vec2(static_cast<float>(x) * scale.x,
                         drawable.y - static_cast<float>(y) * scale.y);
    };
    auto finger_pixels = [&](float nx, float ny) {
        return glm::vec2(nx * drawable.x, (1.0f - ny) * drawable.y);
    };
    switch (event.type) {
        case SDL_QUIT:
            running_ = false;
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            pause_input_and_save();
            break;
        case SDL_APP_TERMINATING:
            game_.flush_store();
            running_ = false;
            break;
        case SDL_WINDOWEVENT:
            if (window_->handle_event(event)) {
                input.set_screen_size(window_->framebuffer_size());
            }
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    pause_input_and_save();
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN:
                    minimized_ = true;
                    pause_input_and_save();
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                case SDL_WINDOWEVENT_SHOWN:
                case SDL_WINDOWEVENT_EXPOSED:
                    minimized_ = false;
                    break;
                default:
                    break;
            }
            break;
        case SDL_MOUSEMOTION:
            if (event.motion.which != SDL_TOUCH_MOUSEID) {  // real touches come as fingers
                input.mouse_move(to_pixels(event.motion.x, event.motion.y));
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.which != SDL_TOUCH_MOUSEID) {
                const int button = mouse_button_index(event.button.button);
                if (button >= 0) {
                    input.mouse_move(to_pixels(event.button.x, event.button.y));
                    input.mouse_button_event(button, event.type == SDL_MOUSEBUTTONDOWN);
                }
            }
            break;
        case SDL_MOUSEWHEEL:
            if (event.wheel.which != SDL_TOUCH_MOUSEID) {
                const float notches = static_cast<float>(event.wheel.y);
                input.mouse_wheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -notches
                                                                                  : notches);
            }
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            if (event.tfinger.touchId == SDL_MOUSE_TOUCHID) {
                break;  // the mouse already drives finger 0
            }
            const glm::vec2 at = finger_pixels(event.tfinger.x, event.tfinger.y);
            const long long id = static_cast<long long>(event.tfinger.fingerId);
            if (event.type == SDL_FINGERDOWN) {
                input.finger_down(finger_slot(id, true), at);
            } else if (const int slot = finger_slot(id, false); slot >= 0) {
                if (event.type == SDL_FINGERMOTION) {
                    input.finger_move(slot, at);
                } else {
                    input.finger_up(slot, at);
                    fingers_.erase(id);
                }
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (event.key.repeat == 0) {
                on_key(event.key.keysym.sym, event.type == SDL_KEYDOWN);
            }
            break;
        default:
            break;
    }
}

void WindowApp::save_screenshot_now() {
    const std::filesystem::path path = screenshot_path();
    if (render::save_screenshot(*window_, path)) {
        log::info("screenshot saved to {}", path.string());
        std::cout << "triform: screenshot saved to " << path.string() << std::endl;
    } else {
        log::error("screenshot: could not write {}", path.string());
    }
}

bool WindowApp::pump_events() {
    // A press and its release in one frame would read as a touch that ended without
    // beginning (a quick click, a tap): from the release on, this frame's events wait for the
    // next frame, in order.
    if (finger_feed_) {
        finger_feed_->push_new_events();  // into SDL's queue, polled below with the rest
    }
    std::vector<SDL_Event> batch;
    batch.swap(deferred_);
    SDL_Event polled;
    while (SDL_PollEvent(&polled) != 0) {
        batch.push_back(polled);
    }
    std::vector<std::pair<Uint32, long long>> pressed;  // (kind, button or finger)
    for (const SDL_Event& event : batch) {
        if (!deferred_.empty() || releases_press_of_this_frame(event, pressed)) {
            deferred_.push_back(event);
            continue;
        }
        handle_event(event);
    }
    return running_ && !game_.engine().quit_requested();
}

void WindowApp::draw_frame_stats() {
    // The last whole frame's: this one's draws are not all made yet.
    const render::RenderWindow::FrameStats& stats = window_->last_frame_stats();
    const glm::ivec2 size = window_->framebuffer_size();
    renderer_->overlay.begin(size);
    renderer_->draw_text(std::to_string(stats.draw_calls) + " draw calls, " +
                             std::to_string(stats.triangles) + " triangles",
                         {12.0f, static_cast<float>(size.y) - 28.0f}, 20.0f, {1, 1, 0.3f, 1});
}

void WindowApp::draw_frame() {
    if (minimized_) {
        SDL_Delay(50);  // nothing to show; keep the game ticking slowly
        return;
    }
    window_->bind_target();
    scene_renderer_->draw(game_.engine().scene(), window_->framebuffer_size());
    if (scene_renderer_->debug_drawing()) {
        draw_frame_stats();
    }
    if (live_editor_ && live_editor_->open()) {
        live_editor_->draw(frame_statistics_, *window_);
    }
    if (screenshot_requested_) {
        screenshot_requested_ = false;
        save_screenshot_now();
    }
    window_->present();
}

void WindowApp::frame_stepped(double real_seconds) {
    frame_statistics_.add(real_seconds);
    if (recorder_ != nullptr) {
        recorder_->frame_stepped();
    }
}

void WindowApp::finish_recording() {
    if (recorder_ != nullptr) {
        recorder_->finish();
    }
}

int WindowApp::run() {
    Engine& engine = game_.engine();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    while (pump_events()) {
        const Uint64 now = SDL_GetPerformanceCounter();
        const double real_seconds = static_cast<double>(now - last) / frequency;
        // Long frames (a stall, a dragged window) are clamped as the engine clamps them, and
        // every frame within what a script may step, so a recording replays what ran here.
        const float dt =
            std::clamp(static_cast<float>(real_seconds), static_cast<float>(RunnerLimits::kMinDt),
                       engine.time().max_frame_delta);
        last = now;
        if (before_frame_) {
            before_frame_(engine.time().unscaled_time);
        }
        game_.input().begin_frame();
        engine.step(dt);
        frame_stepped(real_seconds);
        draw_frame();
        // Without vsync (some virtual displays) spare the CPU: about 250 frames a second at most.
        const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / frequency;
        if (spent < 0.004) {
            SDL_Delay(static_cast<Uint32>((0.004 - spent) * 1000.0) + 1);
        }
    }
    finish_recording();
    game_.flush_store();
    log::info("window closed after {} frames", engine.time().frame);
    return 0;
}

int WindowApp::run_script(SimRunner& runner, double speed, long draw_every) {
    Engine& engine = game_.engine();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const Uint64 started = SDL_GetPerformanceCounter();
    double game_seconds = 0.0;
    int result = 0;
    Uint64 last = started;
    while (pump_events()) {
        if (!runner.apply_due_actions()) {
            result = 2;
            break;
        }
        if (runner.finished()) {
            break;
        }
        game_.input().begin_frame();
        const double frame = runner.frame_seconds();
        engine.step(static_cast<float>(frame));
        const Uint64 now = SDL_GetPerformanceCounter();
        frame_stepped(static_cast<double>(now - last) / frequency);
        last = now;
        runner.frame_done();
        game_seconds += frame;
        // Drawing is what costs on a software renderer; a test that reads only the game's
        // state draws one frame in N (a requested screenshot waits for the next drawn one).
        if (engine.time().frame % draw_every == 0) {
            draw_frame();
        }
        if (speed > 0.0) {
            // Wait for the clock to catch up with the script's game time.
            const double real =
                static_cast<double>(SDL_GetPerformanceCounter() - started) / frequency;
            const double ahead = game_seconds / speed - real;
            if (ahead > 0.0) {
                SDL_Delay(static_cast<Uint32>(ahead * 1000.0));
            }
        }
    }
    finish_recording();
    game_.flush_store();
    log::info("window closed after {} frames of the script", engine.time().frame);
    return result;
}

}  // namespace triform
