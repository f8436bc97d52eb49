/*
 * Opens an SDL window with an OpenGL 3.3 core context and gives the renderer one target to draw
 * to, either the window's own framebuffer or an offscreen one. Creation goes in strict order: SDL
 * video, context attributes, window, context, GL functions, then the target's size or storage. A
 * failure on the way returns early and leaves the destructor to undo what exists so far.
 * Framebuffer name 0 stands for the window itself, which lets the same binding code serve every
 * mode. Presenting ends the frame and turns running draw totals into per-frame figures.
 */
#include "platform/render/gl_context.h"

#include <SDL2/SDL.h>

#include <cstdlib>

#include "platform/core/log.h"
#include "platform/render/gl_functions.h"

namespace triform::render {
namespace {

// SDL reads these attributes when it creates the window and the context, so they have to be set
// before both.
void request_core_33() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
}

// Starts SDL video. Headless callers prefer the offscreen driver (EGL, no display needed) and
// fall back to whatever SDL picks by default, e.g. x11 under Xvfb.
bool start_video(bool headless) {
    // The driver cannot be switched while video is running, so a headless request then takes
    // whichever one is active.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;  // adds a reference for our Quit
    }
    // A driver named in the environment skips the offscreen attempt and goes straight to the
    // ordinary start below.
    bool driver_chosen_by_user = std::getenv("SDL_VIDEODRIVER") != nullptr;
    if (headless && !driver_chosen_by_user) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) {
            return true;
        }
        log::info("render: offscreen video driver unavailable ({}), trying the default one",
                  SDL_GetError());
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::error("render: cannot start SDL video: {}", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace

std::unique_ptr<RenderWindow> RenderWindow::create(const WindowSettings& settings) {
    bool headless = settings.mode == WindowMode::Headless;
    if (!start_video(headless)) {
        return nullptr;
    }
    // Built only after video has started, because its destructor gives back one video reference on
    // every path.
    std::unique_ptr<RenderWindow> window(new RenderWindow());
    window->mode_ = settings.mode;
    request_core_33();

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    // Headless mode also makes a window, a hidden one, since SDL needs it to create the context.
    flags |= settings.mode == WindowMode::Visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    if (settings.resizable && !headless) {
        flags |= SDL_WINDOW_RESIZABLE;
    }
    // Raises each side to at least 1, so 0x720 becomes 1x720.
    glm::ivec2 size = glm::max(settings.size, glm::ivec2(1));
    window->window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                       SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (window->window_ == nullptr) {
        log::error("render: cannot create window '{}': {}", settings.title, SDL_GetError());
        return nullptr;
    }
    // SDL also makes the new context current, which loading the GL functions relies on.
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (window->context_ == nullptr) {
        log::error("render: cannot create an OpenGL 3.3 core context ({} driver): {}",
                   window->video_driver(), SDL_GetError());
        return nullptr;
    }
    if (!gl::load_functions()) {
        return nullptr;
    }
    // Asks the driver rather than the mode, because a visible window can run on the offscreen
    // driver too when the environment selects it.
    window->swap_flushes_ = window->video_driver() != "offscreen";
    if (!headless) {
        SDL_GL_SetSwapInterval(settings.vsync ? 1 : 0);
        window->refresh_size();
    } else if (!window->create_offscreen_target(size)) {
        return nullptr;
    }
    log::info("render: {} on {} driver, {}x{}", window->gl_description(), window->video_driver(),
              window->framebuffer_size_.x, window->framebuffer_size_.y);
    return window;
}

// Releases in reverse order of creation, as the GL objects need their context and the context its
// window. If loading the GL functions failed, the framebuffer name is still 0 and no GL pointer is
// called.
RenderWindow::~RenderWindow() {
    if (context_ != nullptr) {
        destroy_offscreen_target();
        SDL_GL_DeleteContext(context_);
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string RenderWindow::video_driver() const {
    const char* name = SDL_GetCurrentVideoDriver();
    return name != nullptr ? name : "none";
}

std::string RenderWindow::gl_description() const {
    auto text = [](GLenum which) {
        const GLubyte* value = gl::GetString(which);
        return value != nullptr ? std::string(reinterpret_cast<const char*>(value)) : "?";
    };
    return text(GL_RENDERER) + " | " + text(GL_VERSION);
}

// Replaces any earlier target, so it serves both creation and resizing. The new size is recorded
// only once the framebuffer is complete.
bool RenderWindow::create_offscreen_target(glm::ivec2 size) {
    destroy_offscreen_target();
    size = glm::max(size, glm::ivec2(1));
    gl::GenFramebuffers(1, &offscreen_framebuffer_);
    gl::GenRenderbuffers(1, &offscreen_colour_);
    gl::GenRenderbuffers(1, &offscreen_depth_);
    gl::BindRenderbuffer(GL_RENDERBUFFER, offscreen_colour_);
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    gl::BindRenderbuffer(GL_RENDERBUFFER, offscreen_depth_);
    // One buffer holds depth and stencil together and is attached below at the combined attachment
    // point.
    gl::RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    gl::BindFramebuffer(GL_FRAMEBUFFER, offscreen_framebuffer_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                offscreen_colour_);
    gl::FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                offscreen_depth_);
    GLenum status = gl::CheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log::error("render: offscreen framebuffer {}x{} is incomplete (status 0x{:x})", size.x,
                   size.y, status);
        destroy_offscreen_target();
        return false;
    }
    framebuffer_size_ = size;
    bind_target();
    return true;
}

void RenderWindow::destroy_offscreen_target() {
    // The three names are created and deleted together, so testing one covers them all.
    if (offscreen_framebuffer_ == 0) {
        return;
    }
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl::DeleteFramebuffers(1, &offscreen_framebuffer_);
    gl::DeleteRenderbuffers(1, &offscreen_colour_);
    gl::DeleteRenderbuffers(1, &offscreen_depth_);
    // Zeroed names make a repeated call do nothing and send bind_target back to the window's own
    // framebuffer.
    offscreen_framebuffer_ = offscreen_colour_ = offscreen_depth_ = 0;
}

void RenderWindow::make_current() const {
    SDL_GL_MakeCurrent(window_, context_);
}

void RenderWindow::bind_target() const {
    // With no offscreen target the name is 0, which is the window's framebuffer in GL.
    gl::BindFramebuffer(GL_FRAMEBUFFER, offscreen_framebuffer_);
    gl::Viewport(0, 0, framebuffer_size_.x, framebuffer_size_.y);
}

bool RenderWindow::handle_event(const SDL_Event& event) {
    if (headless() || event.type != SDL_WINDOWEVENT ||
        event.window.windowID != SDL_GetWindowID(window_)) {
        return false;
    }
    // SDL can send both events for one resize; the second finds the size unchanged and returns
    // false.
    if (event.window.event != SDL_WINDOWEVENT_SIZE_CHANGED &&
        event.window.event != SDL_WINDOWEVENT_RESIZED) {
        return false;
    }
    glm::ivec2 before = framebuffer_size_;
    refresh_size();
    return before != framebuffer_size_;
}

void RenderWindow::refresh_size() {
    if (headless()) {
        return;
    }
    int width = 0;
    int height = 0;
    // Asks for pixels rather than window units: on a display scaled by 2, a 1280x720 window can
    // have a 2560x1440 drawable.
    SDL_GL_GetDrawableSize(window_, &width, &height);
    framebuffer_size_ = {width, height};
}

void RenderWindow::resize_offscreen(glm::ivec2 size) {
    // Skips rebuilding the buffers when the size is already right.
    if (headless() && size != framebuffer_size_) {
        create_offscreen_target(size);
    }
}

// Subtracts the totals seen at the previous present: 150 calls now against 120 then means 30 for
// this frame. The totals are shared by all windows, so the figures cover everything drawn in
// between.
void RenderWindow::present() {
    const gl::DrawCounts counts = gl::draw_counts();
    last_frame_.draw_calls = counts.draw_calls - draw_calls_before_;
    last_frame_.triangles = counts.triangles - triangles_before_;
    draw_calls_before_ = counts.draw_calls;
    triangles_before_ = counts.triangles;
    if (headless()) {
        // There is no swap in this mode, so this call is what drives the queued commands to
        // completion.
        gl::Finish();
    } else {
        if (!swap_flushes_) {
            // Unflushed, the driver keeps every frame's commands and the buffer copies they
            // refer to: memory grows by the frame.
            gl::Flush();
        }
        SDL_GL_SwapWindow(window_);
    }
}

}  // namespace triform::render
