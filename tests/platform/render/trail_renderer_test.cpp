// Trails sample their object in game time every frame, drawn or not.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/render/render_module.h"

namespace triform {
namespace {

// Runs a real engine with one moving object that carries a TrailRenderer. The tests only step the
// engine and never draw, so the points they count come from stepping alone.
class TrailRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        log::set_console_enabled(false);
        register_render_types();
        install_render(engine_);
        auto scene = engine_.make_scene("trails");
        // Raw pointers are taken before the scene is moved into the engine. Moving the owning
        // pointer leaves the scene where it is, so they stay usable afterwards.
        scene_ = scene.get();
        mover_ = &scene_->create_object("Mover");
        trail_ = &mover_->add_component<TrailRenderer>();
        trail_->time = 0.5f;
        trail_->min_vertex_distance = 0.01f;
        engine_.adopt_scene(std::move(scene));
    }
    // Moves the object 0.1 along x per frame.
    void run_frames(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Moved before the step, so each frame has a new position to sample. 0.1 is well above
            // min_vertex_distance, so three frames give three points.
            mover_->translate({0.1f, 0.0f, 0.0f}, Space::World);
            engine_.step(0.1f);
        }
    }

    Engine engine_;
    Scene* scene_ = nullptr;
    SceneObject* mover_ = nullptr;
    TrailRenderer* trail_ = nullptr;
};

TEST_F(TrailRendererTest, KeepsOnlyTheLastSecondsOfPositions) {
    run_frames(3);
    EXPECT_EQ(trail_->trail().size(), 3u);
    run_frames(20);
    // 0.5 s of life at 0.1 s a frame: the newest five or six points remain.
    EXPECT_GE(trail_->trail().size(), 5u);
    // A range, because the oldest point lies right on the 0.5 s limit, where rounding decides
    // whether it stays.
    EXPECT_LE(trail_->trail().size(), 6u);
    const auto points = trail_->trail().ribbon_points(engine_.time().time, 1.0f, glm::vec4(1.0f));
    ASSERT_FALSE(points.empty());
    EXPECT_NEAR(points.front().position.x, mover_->position().x, 1e-4f);  // newest first
}

TEST_F(TrailRendererTest, PausedGameFreezesTheTrail) {
    run_frames(3);
    engine_.set_time_scale(0.0f);
    // The object still moves in these frames; only game time stands still.
    run_frames(20);
    EXPECT_EQ(trail_->trail().size(), 3u) << "a paused trail expired or grew";
}

TEST_F(TrailRendererTest, DisablingClearsItAndStopsSampling) {
    run_frames(3);
    trail_->set_enabled(false);
    EXPECT_EQ(trail_->trail().size(), 0u);
    run_frames(3);
    EXPECT_EQ(trail_->trail().size(), 0u);
    trail_->set_enabled(true);
    run_frames(2);
    // Just the two frames since enabling: nothing from before or during the disabled time comes
    // back.
    EXPECT_EQ(trail_->trail().size(), 2u);
}

}  // namespace
}  // namespace triform
