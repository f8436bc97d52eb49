// Proximity and vision-cone sensors against a "Player"-tagged box in a real physics scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai_scene.h"
#include "game/enemies/ai/proximity_sensor.h"
#include "game/enemies/ai/vision_cone_sensor.h"
#include "platform/core/rotation_math.h"

namespace triform::ai_test {
namespace {

// Moves a player target in and out of two kinds of sensor and checks when each one is triggered
// and how often it announces it. Tests build the sensor and the player, start the scene, then
// change positions and step time so that the physics can report the change. The proximity sensor
// holds its state for three seconds after the player leaves, while the vision cone drops it as
// soon as range, angle or a wall breaks the view. The far position shared by the tests lies about
// 42 units from the origin, outside both the 3-unit and the 10-unit volumes.
const glm::vec3 kFarAway{30.0f, 0.0f, 30.0f};

// Counts how often the sensor announces a trigger. The handler captures this object's address, so
// the counter must not be copied or moved while the sensor can still fire.
struct TriggerCount {
    explicit TriggerCount(Sensor& sensor) {
        sensor.Triggered.connect([this](Sensor&) { ++count; });
    }
    int count = 0;
};

class ProximitySensorTest : public AiScene {
  protected:
    ProximitySensor& add_sensor(float radius) {
        SceneObject& object = create("Proximity");
        auto& sphere = object.add_component<SphereCollider>();
        sphere.radius = radius;
        sphere.is_trigger = true;
        return object.add_component<ProximitySensor>();
    }
};

TEST_F(ProximitySensorTest, LeavingAndComingBackWithinThreeSecondsStaysTriggered) {
    auto& sensor = add_sensor(3.0f);
    SceneObject& player = add_player_target(kFarAway);
    start();
    TriggerCount triggered(sensor);
    player.set_position({1.0f, 0.0f, 0.0f});
    step_seconds(0.1);
    ASSERT_TRUE(sensor.IsTriggered());

    player.set_position(kFarAway);
    step_seconds(2.5);
    EXPECT_TRUE(sensor.IsTriggered());
    // Coming back after 2.5 s has to cancel the pending clear. The next read is 4.5 s after the
    // first leave, so a countdown still running would have ended by then. The return is also no
    // new trigger, so the count stays at one.
    player.set_position({0.0f, 0.0f, 1.0f});
    step_seconds(2.0);  // past the first leave's three seconds
    EXPECT_TRUE(sensor.IsTriggered());
    EXPECT_EQ(triggered.count, 1);

    player.set_position(kFarAway);
    // The reads at 2.9 s and 3.1 s bracket the three-second hold, which starts afresh with this
    // second leave. Clearing raises no event.
    step_seconds(2.9);
    EXPECT_TRUE(sensor.IsTriggered());
    step_seconds(0.2);
    EXPECT_FALSE(sensor.IsTriggered());
    EXPECT_EQ(triggered.count, 1);

    // Once the hold has run out, an entry is a new trigger and fires again.
    player.set_position({1.0f, 0.0f, 0.0f});
    step_seconds(0.1);
    EXPECT_TRUE(sensor.IsTriggered());
    EXPECT_EQ(triggered.count, 2);
}

TEST_F(ProximitySensorTest, OtherTagsAndAMissingVolumeNeverTrigger) {
    auto& sensor = add_sensor(3.0f);
    SceneObject& stranger = add_box("Crate", kFarAway, {0.5f, 0.5f, 0.5f});
    stranger.set_tag("enemy");
    SceneObject& no_volume = create("NoVolume");
    // About 14 units from the first sensor, so the player placed here stays outside that sensor's
    // radius of 3 and each sensor is tested on its own.
    no_volume.set_position({-10.0f, 0.0f, -10.0f});
    auto& blind = no_volume.add_component<ProximitySensor>();
    SceneObject& player = add_player_target(kFarAway);
    start();
    // The same spot at which the player sets off the sensor in the test above, so being inside the
    // volume is not enough.
    stranger.set_position({1.0f, 0.0f, 0.0f});
    player.set_position(blind.object().position());
    step_seconds(0.5);
    EXPECT_FALSE(sensor.IsTriggered());
    EXPECT_FALSE(blind.IsTriggered());
}

class VisionConeSensorTest : public AiScene {
  protected:
    // An actor at the origin facing +z, its body a capsule, with its eye on a child; the
    // sight range is 10.
    VisionConeSensor& add_actor_with_eye() {
        SceneObject& actor = create("Enemy");
        actor.add_component<CapsuleCollider>();
        // The eye is a child of the actor, so turning the actor turns the cone with it.
        SceneObject& eye = create("Eye", &actor);
        auto& sphere = eye.add_component<SphereCollider>();
        sphere.radius = 10.0f;
        sphere.is_trigger = true;
        return eye.add_component<VisionConeSensor>();
    }
};

// A bearing in degrees from the actor's forward, positive to the right, and whether a player there
// is seen.
struct BearingCase {
    float degrees;
    bool seen;
};

class VisionConeBearingTest : public VisionConeSensorTest,
                              public testing::WithParamInterface<BearingCase> {};

TEST_P(VisionConeBearingTest, SeesOnlyInsideHalfTheFieldOfView) {
    auto& sensor = add_actor_with_eye();
    add_player_target(at_bearing(GetParam().degrees, 6.0f));
    start();
    step_seconds(0.1);
    EXPECT_EQ(sensor.IsTriggered(), GetParam().seen);
    // The angle is unsigned, so -54 reads as 54, and it is updated even when the player lies
    // outside the cone.
    EXPECT_NEAR(sensor.angleToPlayer, std::abs(GetParam().degrees), 0.01f);
}

// The pairs at 54 and 56 degrees bracket the edge of the cone on both sides. The distance of 6 is
// well inside the sight range of 10, so the angle alone decides.
INSTANTIATE_TEST_SUITE_P(Bearings, VisionConeBearingTest,
                         testing::Values(BearingCase{0.0f, true}, BearingCase{54.0f, true},
                                         BearingCase{-54.0f, true}, BearingCase{56.0f, false},
                                         BearingCase{-56.0f, false}, BearingCase{150.0f, false}));

TEST_F(VisionConeSensorTest, AWallOnTheSightLineBlocksTheView) {
    auto& sensor = add_actor_with_eye();
    add_player_target(at_bearing(54.0f, 6.0f));
    // Halfway to a player at a bearing the cone is known to see, so only the wall can explain a
    // missing trigger. The sensor keeps what its sight line hit, which names the wall as the
    // cause.
    SceneObject& wall = add_box("Wall", at_bearing(54.0f, 3.0f), {2.0f, 3.0f, 2.0f});
    start();
    step_seconds(0.1);
    EXPECT_FALSE(sensor.IsTriggered());
    ASSERT_TRUE(sensor.hitInfo.has_value());
    EXPECT_EQ(sensor.hitInfo->object.get(), &wall);

    // Neither the actor nor the player moves here: the sensor has to look again by itself while
    // the player stays in range.
    wall.set_position(kFarAway);
    step_seconds(0.1);
    EXPECT_TRUE(sensor.IsTriggered());
}

TEST_F(VisionConeSensorTest, TheConeFollowsTheActorAndClearsQuietly) {
    auto& sensor = add_actor_with_eye();
    SceneObject& player = add_player_target(at_bearing(30.0f, 6.0f));
    start();
    TriggerCount triggered(sensor);
    step_seconds(0.1);
    ASSERT_TRUE(sensor.IsTriggered());

    // The actor turns away: 30 degrees right of +z is now 120 degrees off its forward.
    SceneObject& actor = *sensor.object().parent();
    actor.set_rotation(look_rotation(at_bearing(-90.0f, 1.0f)));
    step_seconds(0.1);
    EXPECT_FALSE(sensor.IsTriggered());
    EXPECT_NEAR(sensor.angleToPlayer, 120.0f, 0.01f);

    // Facing the player again is a second change from unseen to seen, which brings the count to
    // two.
    actor.set_rotation(look_rotation(at_bearing(30.0f, 1.0f)));
    step_seconds(0.1);
    EXPECT_TRUE(sensor.IsTriggered());
    EXPECT_EQ(triggered.count, 2);

    // Leaving the sight range clears the state within a tenth of a second, without the hold of the
    // proximity sensor and without an event.
    player.set_position(kFarAway);
    step_seconds(0.1);
    EXPECT_FALSE(sensor.IsTriggered());
    EXPECT_EQ(triggered.count, 2);
}

}  // namespace
}  // namespace triform::ai_test
