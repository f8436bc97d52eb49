/*
 * Gives each thread its own draw counters, zeroed at first use.
 */
#include "platform/render/frame_stats.h"

namespace triform::render {

FrameStats& frame_stats() {
    thread_local FrameStats stats;
    return stats;
}

}  // namespace triform::render
