// The scripted scene as built from content/: its director's one timed sequence.
#include <gtest/gtest.h>

#include "game/enemies/forwod.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/render/render_module.h"
#include "support/game_fixture.h"

namespace triform {
namespace {

class ScriptedSceneTest : public GameFixture {
  protected:
    ScriptedSceneTest() {}
    // Looks at root objects only, which is where spawned copies end up, and leaves out those
    // already marked for destruction but still listed in the scene.
    int copies_of(std::string_view name) {
        int count = 0;
        for (SceneObject* root : scene().roots()) {
            if (root->name() == name && !root->pending_destroy()) {
                ++count;
            }
        }
        return count;
    }
};

TEST_F(ScriptedSceneTest, TheRobotRunsUnderFireAndTheFourthEnemyFallsToALaser) {
    load_scene("Scripted");
    step();
    EXPECT_TRUE(input().keep_screen_awake());
    SceneObject* runner = find("Runner");
    ASSERT_NE(runner, nullptr);
    auto* run = runner->get_component<Forwod>();
    ASSERT_NE(run, nullptr);

    // What must hold at `at` seconds into the scene. Shots and lasers are copies alive at that
    // moment, not totals, which is why shots falls from 3 back to 0.
    struct Moment {
        double at;
        bool running;
        int shots;
        bool fourth;
        bool finale_camera;
        int lasers;
    };
    const Moment moments[] = {
        {9.9, false, 0, false, false, 0},   // nothing yet
        {10.2, true, 3, false, false, 0},   // three shots, the run starts
        {12.7, false, 0, false, false, 0},  // the stunt
        {16.0, false, 1, true, false, 0},   // the fourth enemy shows and fires
        {17.0, false, 0, true, true, 0},    // the finale's camera
        {17.5, false, 0, true, true, 1},    // the laser
    };
    // One frame has already run before the loop, so the first wait is 9.9 s less that frame. The
    // moments must stay in rising order, as each wait is the difference from the one before.
    double now = 1.0 / 60.0;
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.at);
        step_seconds(m.at - now);
        now = m.at;
        EXPECT_EQ(run->enabled(), m.running);
        EXPECT_EQ(copies_of("Showcase Bullet(Clone)"), m.shots);
        // The object has to be found while it is still inactive, as the first rows expect.
        EXPECT_EQ(find("Enemy 4")->active_self(), m.fourth);
        EXPECT_EQ(find("Finale Camera")->active_self(), m.finale_camera);
        EXPECT_EQ(copies_of("Robot Laser(Clone)"), m.lasers);
    }
    // Two seconds' worth of running, -6 + 10 = 4, leaves half a second of slack for the exact
    // start and stop.
    EXPECT_GT(runner->position().z, -6.0f + 5.0f * 2.0f)
        << "it ran about 2.5 s at 5 units a second";
}

}  // namespace
}  // namespace triform
