#pragma once
// What the GL layer drew since the counters were last reset: draw calls and triangles, for
// the debug overlay and the render benchmark. Every draw call of the render layer counts.
#include <cstdint>

namespace triform::render {

struct FrameStats {
    std::int64_t draw_calls = 0;
    std::int64_t triangles = 0;
};

// The counters of this thread's GL context.
FrameStats& frame_stats();

inline void count_draw(std::int64_t triangles) {
    FrameStats& stats = frame_stats();
    ++stats.draw_calls;
    stats.triangles += triangles;
}

}  // namespace triform::render
