/*
 * Drives Trail directly with hand-made positions and times, with no engine or clock. Samples go in
 * through add(), prune() drops those past the lifetime, and ribbon_points() turns the rest into
 * points ordered from newest to oldest, with width and alpha worked out from age. The fixture
 * covers samples spaced far apart; the last test covers samples closer than the minimum distance.
 */
#include <gtest/gtest.h>

#include "platform/render/trail.h"

namespace triform::render {
namespace {

constexpr glm::vec4 kBlue{0.0f, 0.0f, 1.0f, 0.8f};

// A trail recording an object moving one unit along X every tenth of a second.
class MovingTrail : public ::testing::Test {
  protected:
    void move_until(int last_step) {
        for (int step = 0; step <= last_step; ++step) {
            // Multiplied out rather than summed, so rounding does not build up over the steps.
            now_ = step * 0.1;
            trail_.add({static_cast<float>(step), 0.0f, 0.0f}, now_);
            trail_.prune(now_);
        }
    }
    Trail trail_{0.5f, 0.05f};
    double now_ = 0.0;
};

TEST_F(MovingTrail, KeepsOnlyPointsWithinItsLifetime) {
    move_until(20);
    // Samples from 1.5 to 2.0 s are kept.
    EXPECT_EQ(trail_.size(), 6u);
    std::vector<RibbonPoint> points = trail_.ribbon_points(now_, 0.4f, kBlue);
    ASSERT_EQ(points.size(), 6u);
    EXPECT_NEAR(points.front().position.x, 20.0f, 1e-3f);  // newest first
    EXPECT_NEAR(points.back().position.x, 15.0f, 1e-3f);
}

TEST_F(MovingTrail, FadesAndTapersWithAge) {
    move_until(20);
    std::vector<RibbonPoint> points = trail_.ribbon_points(now_, 0.4f, kBlue, 0.25f);
    EXPECT_NEAR(points.front().color.a, 0.8f, 1e-5f);
    EXPECT_NEAR(points.front().width, 0.4f, 1e-5f);
    EXPECT_NEAR(points.back().color.a, 0.0f, 1e-4f);
    // The oldest point is 0.5 s old, its whole lifetime, so its width is down to the tail
    // fraction: 0.4 * 0.25 = 0.1.
    EXPECT_NEAR(points.back().width, 0.1f, 1e-4f);
    // points[2] was added at 1.8 s and is 0.2 s old at 2.0 s, so its alpha is 0.8 * 0.6 = 0.48.
    EXPECT_NEAR(points[2].color.a, 0.8f * (1.0f - 0.2f / 0.5f), 1e-4f);
    for (std::size_t i = 1; i < points.size(); ++i) {
        EXPECT_LT(points[i].color.a, points[i - 1].color.a);
        EXPECT_EQ(glm::vec3(points[i].color), glm::vec3(kBlue));
    }
}

TEST_F(MovingTrail, EmptiesOnceTheObjectStopsForALifetime) {
    move_until(10);
    // The last sample is from 1.0 s; at 1.51 s it is 0.51 s old, just over the 0.5 s lifetime.
    trail_.prune(now_ + 0.51);
    EXPECT_EQ(trail_.size(), 0u);
    EXPECT_TRUE(trail_.ribbon_points(now_ + 0.51, 0.4f, kBlue).empty());
}

TEST(Trail, CloseSamplesMoveTheHeadInsteadOfPilingUp) {
    Trail trail(1.0f, 0.5f);
    trail.add({0, 0, 0}, 0.0);
    trail.add({0.1f, 0, 0}, 0.01);
    for (int step = 2; step < 10; ++step) {
        trail.add({0.1f * static_cast<float>(step), 0, 0}, 0.01 * step);
    }
    // Behind the head (which is where the object is) points stay at least 0.5 apart.
    std::vector<RibbonPoint> points = trail.ribbon_points(0.1, 1.0f, kBlue);
    // The samples span less than 0.1 s of a 1 s lifetime, so none expire: spacing alone cuts ten
    // samples to the points at 0, 0.5 and the head at 0.9.
    ASSERT_EQ(points.size(), 3u);
    EXPECT_NEAR(points[0].position.x, 0.9f, 1e-5f);
    EXPECT_NEAR(points[1].position.x, 0.5f, 1e-5f);
    EXPECT_NEAR(points[2].position.x, 0.0f, 1e-5f);
}

}  // namespace
}  // namespace triform::render
