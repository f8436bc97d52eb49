/*
 * Holds the GL function pointers, fills them from the current context and reroutes the three draw
 * calls through wrappers that count before calling the driver. Callers use the same pointer names
 * either way. The totals only grow, so a per-frame figure comes from subtracting an earlier
 * reading. The pointers start out null, so loading has to come before any GL call.
 */
#include "platform/render/gl_functions.h"

#include <SDL2/SDL_video.h>

#include "platform/core/log.h"

namespace triform::render::gl {

// The header's list drives the declarations, these definitions and the loading, so a new entry is
// added only there.
#define TRIFORM_GL_DEFINE(type, name) type name = nullptr;
TRIFORM_GL_FUNCTIONS(TRIFORM_GL_DEFINE)
#undef TRIFORM_GL_DEFINE

namespace {

bool loaded = false;
DrawCounts counts;
PFNGLDRAWARRAYSPROC driver_draw_arrays = nullptr;
PFNGLDRAWELEMENTSPROC driver_draw_elements = nullptr;
PFNGLDRAWELEMENTSINSTANCEDPROC driver_draw_elements_instanced = nullptr;

// The call is counted even if it draws nothing. As triangles, 36 vertices in 10 instances add 12 *
// 10 = 120, while a strip of 4 vertices adds 2.
void count_draw(GLenum mode, GLsizei vertices, GLsizei instances = 1) {
    ++counts.draw_calls;
    if (vertices <= 0 || instances <= 0) {
        return;
    }
    const auto n = static_cast<unsigned long long>(vertices);
    const auto copies = static_cast<unsigned long long>(instances);
    if (mode == GL_TRIANGLES) {
        counts.triangles += n / 3 * copies;
    } else if ((mode == GL_TRIANGLE_STRIP || mode == GL_TRIANGLE_FAN) && n >= 3) {
        counts.triangles += (n - 2) * copies;
    }
}

// The draw entry points go through these, so every painter's draws are counted without
// each painter keeping its own tally.
void APIENTRY counted_draw_arrays(GLenum mode, GLint first, GLsizei count) {
    count_draw(mode, count);
    driver_draw_arrays(mode, first, count);
}

void APIENTRY counted_draw_elements(GLenum mode, GLsizei count, GLenum type, const void* indices) {
    count_draw(mode, count);
    driver_draw_elements(mode, count, type, indices);
}

void APIENTRY counted_draw_elements_instanced(GLenum mode, GLsizei count, GLenum type,
                                              const void* indices, GLsizei instances) {
    count_draw(mode, count, instances);
    driver_draw_elements_instanced(mode, count, type, indices, instances);
}

}  // namespace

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
    if (complete) {
        // Each load fetches the driver's pointers afresh first, so loading again for a second
        // window never saves a wrapper here, which would then call itself without end.
        driver_draw_arrays = DrawArrays;
        driver_draw_elements = DrawElements;
        driver_draw_elements_instanced = DrawElementsInstanced;
        DrawArrays = counted_draw_arrays;
        DrawElements = counted_draw_elements;
        DrawElementsInstanced = counted_draw_elements_instanced;
    }
    loaded = complete;
    return complete;
}

bool functions_loaded() {
    return loaded;
}

DrawCounts draw_counts() {
    return counts;
}

}  // namespace triform::render::gl
