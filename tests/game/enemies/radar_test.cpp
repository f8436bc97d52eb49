// The radar: screen scaling, placement by alignment, world-to-radar positions, which tagged
// objects show and with which picture.
#include <gtest/gtest.h>

#include "game/enemies/radar_marker.h"
#include "game/enemies/radar_system.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/ui/ui_system.h"
#include "support/game_fixture.h"

namespace triform {
namespace {

// The radar is set up but not started, because it scales its settings to the screen when it
// starts. A test that wants plain pixel sizes must set the 960 x 640 screen before calling
// start(); otherwise Size 200 becomes 400 and Scale 1 becomes 0.5.
class RadarTest : public GameFixture {
  protected:
    RadarTest() {
        input().set_screen_size({1920, 1280});  // twice the reference
        player = &create("Player");
        radar_object = &create("Radar");
        radar = &radar_object->add_component<RadarSystem>();
        radar->Player = player->ref();
        radar->Size = 200.0f;
        radar->Navtexture = {{"ui/circle.png", {16.0f, 16.0f}}};
        // Pictures and tags are paired by index, so a test that adds a tag needs a picture at the
        // same place to see it drawn.
        radar->EnemyTag = {"enemy"};
    }
    SceneObject& enemy_at(glm::vec3 at) {
        SceneObject& e = create("Enemy");
        e.set_tag("enemy");
        e.set_position(at);
        return e;
    }
    // The overlay's commands in drawing order, which lets tests tell background, markers and
    // compass apart by index. They reflect the last step, so step first after a change.
    const std::vector<UiDrawCommand>& drawn() {
        return scene().system<UiSystem>()->overlay().commands();
    }

    SceneObject* player = nullptr;
    SceneObject* radar_object = nullptr;
    RadarSystem* radar = nullptr;
};

TEST_F(RadarTest, ScalesFromTheReferenceScreenOnceAndPlacesByAlignment) {
    radar->PositionOffset = {10.0f, 20.0f};
    start();
    step();
    EXPECT_FLOAT_EQ(radar->Size, 400.0f);
    EXPECT_FLOAT_EQ(radar->Scale, 0.5f);
    EXPECT_EQ(radar->PositionOffset, glm::vec2(20.0f, 40.0f));

    struct Case {
        Alignment alignment;
        glm::vec2 corner;
    };
    // Corners before the offset is added. The doubled square is 400 px wide, so right is 1920 -
    // 400 = 1520, bottom is 1280 - 400 = 880 and the middle is (1920 - 400) / 2 = 760.
    const Case cases[] = {
        {Alignment::None, {0.0f, 0.0f}},
        {Alignment::LeftTop, {0.0f, 0.0f}},
        {Alignment::RightTop, {1520.0f, 0.0f}},
        {Alignment::LeftBot, {0.0f, 880.0f}},
        {Alignment::RightBot, {1520.0f, 880.0f}},
        {Alignment::MiddleTop, {760.0f, 400.0f}},  // Size below the top edge
        {Alignment::MiddleBot, {760.0f, 880.0f}},
    };
    // The alignment is changed on a running radar, so the place has to be worked out again each
    // frame, unlike the scaling.
    for (const Case& c : cases) {
        radar->PositionAlignment = c.alignment;
        step();
        EXPECT_EQ(radar->inposition, c.corner + glm::vec2(20.0f, 40.0f))
            << static_cast<int>(c.alignment);
    }
    // A value outside the list keeps the last place.
    radar->PositionAlignment = static_cast<Alignment>(42);
    step();
    // The last listed case was MiddleBot: 760 + 20 and 880 + 40.
    EXPECT_EQ(radar->inposition, glm::vec2(780.0f, 920.0f));

    // Screen scaling happened once: a later screen change is not followed.
    input().set_screen_size({960, 640});
    step();
    EXPECT_FLOAT_EQ(radar->Size, 400.0f);
}

TEST_F(RadarTest, WorldPositionsMapAroundThePlayerAtTheSquaresCentre) {
    radar->PositionAlignment = Alignment::LeftTop;
    player->set_position({50.0f, 0.0f, 50.0f});
    start();
    step();  // Size 400, Scale 0.5
    // Half of Size 400, with the square in the top left corner and no offset.
    const glm::vec2 centre(200.0f, 200.0f);
    EXPECT_EQ(radar->radar_position({50.0f, 9.0f, 50.0f}), centre);
    EXPECT_EQ(radar->radar_position({60.0f, 0.0f, 50.0f}), centre + glm::vec2(20.0f, 0.0f));
    EXPECT_EQ(radar->radar_position({50.0f, 0.0f, 60.0f}), centre - glm::vec2(0.0f, 20.0f));
}

TEST_F(RadarTest, ShowsTaggedObjectsWithinRangeInsideTheCircle) {
    radar->PositionAlignment = Alignment::LeftTop;
    radar->Distance = 100.0f;  // range: Distance x Scale = 50 world units
    start();
    step();
    // The circle's radius is 200 px, 100 world units at Scale 0.5: only the range cuts.
    struct Case {
        const char* what;
        glm::vec3 at;
        bool shown;
    };
    // The limit itself still counts as in range. The height case lies only 40 units away on the
    // map, but its full distance is the root of 40² + 40², about 56.6, which is over 50.
    const Case cases[] = {
        {"close by", {10.0f, 0.0f, 0.0f}, true},
        {"exactly at the range", {50.0f, 0.0f, 0.0f}, true},
        {"just beyond the range", {50.01f, 0.0f, 0.0f}, false},
        {"height counts towards the range", {40.0f, 40.0f, 0.0f}, false},
        {"behind the player", {0.0f, 0.0f, -30.0f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject& e = enemy_at(c.at);
        step();
        EXPECT_EQ(radar->markersShown, c.shown ? 1 : 0);
        // Removed at once so that the next case starts with no enemies; a leftover one would add
        // to its count.
        scene().destroy_immediate(e);
    }

    // Untagged objects and other tags do not show; each live tagged object shows once.
    enemy_at({5.0f, 0.0f, 5.0f});
    enemy_at({-5.0f, 0.0f, 5.0f});
    create("Rock").set_position({1.0f, 0.0f, 1.0f});
    step();
    EXPECT_EQ(radar->markersShown, 2);

    radar->Show = false;
    step();
    EXPECT_EQ(radar->markersShown, 0);
    EXPECT_TRUE(drawn().empty());
}

TEST_F(RadarTest, AnObjectsOwnMarkerTakesThePlaceOfItsTagsPicture) {
    // At the reference size the scale is 1, so world units equal pixels and the circle's radius is
    // 100 px. The far submarine at 200 is then cut by the circle, although it is well within
    // Distance.
    input().set_screen_size({960, 640});
    radar->Distance = 1000.0f;
    enemy_at({10.0f, 0.0f, 0.0f});
    SceneObject& sub = enemy_at({-10.0f, 0.0f, 0.0f});
    auto& own = sub.add_component<RadarMarker>();
    own.picture = {"ui/radar_submarine.png", {20.0f, 20.0f}};
    SceneObject& far_sub = enemy_at({0.0f, 0.0f, 200.0f});  // beyond the circle
    far_sub.add_component<RadarMarker>().picture = own.picture;
    start();
    step();
    // One marker per tagged object inside the circle, each with its own picture and size.
    ASSERT_EQ(drawn().size(), 2u);
    EXPECT_EQ(radar->markersShown, 2);
    // Commands follow the order in which the enemies were created. No background or compass is set
    // here, so index 0 is already a marker.
    EXPECT_EQ(drawn()[0].quad.picture, "ui/circle.png");
    EXPECT_EQ(drawn()[0].quad.rect.size, glm::vec2(16.0f, 16.0f));
    EXPECT_EQ(drawn()[1].quad.picture, "ui/radar_submarine.png");
    EXPECT_EQ(drawn()[1].quad.rect.size, glm::vec2(20.0f, 20.0f));

    // A marker switched off shows the tag's picture again.
    own.set_enabled(false);
    step();
    ASSERT_EQ(drawn().size(), 2u);
    EXPECT_EQ(drawn()[1].quad.picture, "ui/circle.png");

    std::vector<std::string> problems;
    // Checked on its own, without an object or a scene: a missing picture is reported as a problem
    // and does not stop the radar from drawing.
    RadarMarker unset;
    unset.check(problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "picture: not set; the object would show its tag's marker");
}

TEST_F(RadarTest, MarkersNeverCrossTheCircularEdge) {
    input().set_screen_size({960, 640});  // reference: Size 200, Scale 1
    radar->Distance = 1000.0f;
    start();
    step();
    // Radius 100 px; a 16 px marker needs distance + 8 < 100.
    SceneObject& inside = enemy_at({91.9f, 0.0f, 0.0f});
    step();
    EXPECT_EQ(radar->markersShown, 1);
    inside.set_position({92.0f, 0.0f, 0.0f});
    step();
    EXPECT_EQ(radar->markersShown, 0);
}

TEST_F(RadarTest, MapRotationTurnsMarkersAndKeepsTheCompassUpright) {
    input().set_screen_size({960, 640});
    radar->NavCompass = {"ui/arrow.png", {32.0f, 32.0f}};
    radar->NavBG = {"ui/white.png", {4.0f, 4.0f}};
    radar->MapRotation = true;
    // The radar object's own heading is what turns the map. With MapRotation on, the markers take
    // the 30 degrees and the compass stays at 0; with it off, the markers stay at 0 and the
    // compass turns by -30 instead.
    radar_object->set_euler_angles({0.0f, 30.0f, 0.0f});
    enemy_at({10.0f, 0.0f, 0.0f});
    start();
    step();
    ASSERT_EQ(drawn().size(), 3u);  // background, one marker, compass
    EXPECT_EQ(drawn()[0].quad.rotation_degrees, 0.0f);
    EXPECT_NEAR(drawn()[1].quad.rotation_degrees, 30.0f, 1e-3);
    EXPECT_NEAR(drawn()[2].quad.rotation_degrees, 0.0f, 1e-3);
    // The background fills the square (bottom-left pixels: the square's top sits at 0).
    EXPECT_EQ(drawn()[0].quad.rect.min, glm::vec2(0.0f, 440.0f));
    EXPECT_EQ(drawn()[0].quad.rect.size, glm::vec2(200.0f, 200.0f));

    radar->MapRotation = false;
    step();
    EXPECT_NEAR(drawn()[1].quad.rotation_degrees, 0.0f, 1e-3);
    EXPECT_NEAR(drawn()[2].quad.rotation_degrees, -30.0f, 1e-3);
}

TEST_F(RadarTest, WithoutAPlayerTheRadarCentresOnItsOwnObjectAndResetsABadScale) {
    radar->Player = ObjectRef();
    input().set_screen_size({960, 640});
    radar_object->set_position({100.0f, 0.0f, 100.0f});
    // 5 units from the radar object but about 145 from the world's origin, which is outside the
    // 100 px circle, so the marker shows only if the radar centres on itself.
    enemy_at({105.0f, 0.0f, 100.0f});
    start();
    step();
    EXPECT_EQ(radar->markersShown, 1);
    EXPECT_EQ(radar->radar_position({100.0f, 0.0f, 100.0f}), glm::vec2(100.0f, 100.0f));
    // Distances are divided by Scale, so zero cannot be used; the next frame puts it back to 1.
    radar->Scale = 0.0f;
    step();
    EXPECT_FLOAT_EQ(radar->Scale, 1.0f);
}

TEST_F(RadarTest, UnequalListsAreACheckErrorAndShowOnlyTheMatchedTags) {
    radar->EnemyTag = {"enemy", "submarine"};
    std::vector<std::string> problems;
    radar->check(problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0],
              "Navtexture: 1 pictures for the 2 tags of EnemyTag; each tag needs its picture at "
              "the same index");
    // Its tag is the second in the list and has no picture at that index, so it is skipped while
    // the first tag goes on working.
    SceneObject& sub = create("Sub");
    sub.set_tag("submarine");
    enemy_at({3.0f, 0.0f, 0.0f});
    start();
    step();
    EXPECT_EQ(radar->markersShown, 1);
}

}  // namespace
}  // namespace triform
