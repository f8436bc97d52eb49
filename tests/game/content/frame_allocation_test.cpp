// A playing frame of level 1 allocates no heap memory: the lists the minimap, the radar, the
// arrow, the UI's queries and the overlay fill every frame keep their memory. Counted by the
// process-wide operator new of bench/core/allocation_counter.cpp, after a warm-up in which
// those lists reach their working size.
#include <gtest/gtest.h>

#include "bench/core/allocation_counter.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "support/game_fixture.h"

namespace triform {
namespace {

class FrameAllocationTest : public GameFixture {};

// The Robot at the start, with every enemy out of range: nothing is spawned, so nothing in
// a frame has a reason to allocate.
TEST_F(FrameAllocationTest, APlayingFrameOfLevelOneAllocatesNothing) {
    log::set_console_enabled(false);
    load_scene("1");
    step_seconds(8.6);  // the intro
    SceneObject* close = find("PlayerRig/level/PanelsCanvas/InstructionsPanel/Box/CloseButton");
    ASSERT_NE(close, nullptr);
    ASSERT_TRUE(scene().system<UiSystem>()->click(*close->get_component<Button>()));
    step_seconds(2.0);  // warm-up

    std::size_t allocations = 0;
    int frames_allocating = 0;
    for (int frame = 0; frame < 600; ++frame) {
        input().begin_frame();
        bench::start_counting_allocations();
        engine().step(1.0f / 60.0f);
        const std::size_t made = bench::stop_counting_allocations();
        allocations += made;
        frames_allocating += made > 0 ? 1 : 0;
    }
    EXPECT_EQ(allocations, 0u) << frames_allocating << " of 600 frames allocated; to find "
                               << "where: gdb, break triform::bench::allocation_seen";
    log::set_console_enabled(true);
}

}  // namespace
}  // namespace triform
