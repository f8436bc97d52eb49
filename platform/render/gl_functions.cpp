#include "platform/render/gl_functions.h"

#include <SDL2/SDL_video.h>

#include "platform/core/log.h"

namespace triform::render::gl {

#define TRIFORM_GL_DEFINE(type, name) type name = nullptr;
TRIFORM_GL_FUNCTIONS(TRIFORM_GL_DEFINE)
#undef TRIFORM_GL_DEFINE

namespace {
bool loaded = false;
}

bool load_functions() {
    bool complete = true;
#define TRIFORM_GL_LOAD(type, name)                                      \
    name = reinterpret_cast<type>(SDL_GL_GetProcAddress("gl" #name));    \
    if (name == nullptr && complete) {                                   \
        log::error("render: OpenGL entry point gl{} is missing", #name); \
        complete = false;                                                \
    }
    TRIFORM_GL_FUNCTIONS(TRIFORM_GL_LOAD)
#undef TRIFORM_GL_LOAD
    loaded = complete;
    return complete;
}

bool functions_loaded() {
    return loaded;
}

}  // namespace triform::render::gl
