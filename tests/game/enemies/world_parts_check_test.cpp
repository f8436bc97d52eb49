// `triform check` on the scene data of the radar, the traffic and the camera gestures: each
// problem names the file, the object and the field.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/content/content_catalog.h"
#include "support/game_fixture.h"

namespace triform {
namespace {

using WorldPartsCheckTest = GameFixture;

// Writes a small content folder with one faulty scene, opens it as a catalog and compares every
// message of check_all with the expected text. Whole vectors are compared, so wording, number and
// order matter, and the order is that of the objects in the scene. The files must be on disk
// before the catalog is opened.
TEST_F(WorldPartsCheckTest, CheckNamesTheObjectAndFieldOfEveryBrokenSetting) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("triform_parts_check_" +
         std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::create_directories(dir / "scenes");
    // The stream is a temporary that closes at the end of the statement, so the text is written
    // out before the catalog reads it.
    std::ofstream(dir / "build.json")
        << R"({"start_scene": "bad", "scenes": {"bad": "scenes/bad.json"}, "templates": {}})";
    // Radar has two tags but one picture, Street has an empty node list, and Car and Zoom set no
    // fields at all. Each object therefore yields one message.
    std::ofstream(dir / "scenes" / "bad.json") << R"({"objects": [
      {"name": "Radar", "components": [{"type": "RadarSystem", "fields": {
          "EnemyTag": ["enemy", "submarine"],
          "Navtexture": [{"picture": "ui/circle.png", "size": [16, 16]}]}}]},
      {"name": "Street", "components": [{"type": "PathTrafficc", "fields": {"nodes": []}}]},
      {"name": "Car", "components": [{"type": "AgentTrafficc"}]},
      {"name": "Zoom", "components": [{"type": "Gesture"}]}
    ]})";
    std::vector<std::string> errors;
    auto catalog = ContentCatalog::open(dir, errors);
    ASSERT_TRUE(catalog) << testing::PrintToString(errors);
    // The list first took the problems of opening and is now replaced by the findings of the
    // check.
    errors = catalog->check_all(engine());
    std::filesystem::remove_all(dir);
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "scenes/bad.json: Radar: RadarSystem.Navtexture: 1 pictures for the 2 tags of "
                  "EnemyTag; each tag needs its picture at the same index",
                  "scenes/bad.json: Street: PathTrafficc.nodes: a path needs at least one waypoint",
                  "scenes/bad.json: Car: AgentTrafficc.path: no PathTrafficc set",
                  "scenes/bad.json: Zoom: Gesture.cam: no camera set"}));
}

}  // namespace
}  // namespace triform
