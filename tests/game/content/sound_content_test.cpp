// The game's sounds as built from content/: every sound a scene or template names is a file of
// content/sounds and every file there is named by something; in level 1 each thing the player
// does or suffers plays its own sound, the level's music loops from the start and halts with
// the pause menu, and the menu has its own music.
#include <gtest/gtest.h>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "game/enemies/enemy_script.h"
#include "game/flow/general.h"
#include "game/flow/shop.h"
#include "game/player/transform_script.h"
#include "platform/audio/audio_runtime.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/content/content_catalog.h"
#include "platform/content/scene_loader.h"
#include "platform/core/log.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_system.h"
#include "support/game_fixture.h"

namespace triform {
namespace {

// Goes depth-first, parent before children and children in index order. collect_clips relies on
// that order: the object it reports for a clip is the first one met on the way down.
void walk(const SceneObject& object, const std::function<void(const SceneObject&)>& visit) {
    visit(object);
    for (std::size_t i = 0; i < object.child_count(); ++i) {
        walk(*object.child(i), visit);
    }
}

// clip name -> the first file and object that names it.
using ClipUses = std::map<std::string, std::string>;

// Records each non-empty clip under its name, with the place that names it as text. The text is a
// copy, so the entries stay usable after the scene they came from is destroyed.
void collect_clips(const SceneObject& root, const std::string& file, ClipUses& uses) {
    walk(root, [&](const SceneObject& object) {
        if (const auto* source = object.get_component<AudioSource>()) {
            if (!source->clip.empty()) {
                // emplace leaves an existing entry alone, so a clip named in several places keeps
                // its first one. Scenes are collected before templates, so a clip used by both is
                // reported under the scene.
                uses.emplace(source->clip, file + ": " + object.path());
            }
        }
    });
}

// The stem drops the extension to match how clips are named: "gunshot.wav" gives "gunshot". The
// iterator does not descend into subfolders, so a sound placed in one would count as absent.
std::set<std::string> sound_files() {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(
             std::filesystem::path(TRIFORM_CONTENT_DIR) / "sounds")) {
        if (entry.path().extension() == ".wav") {
            names.insert(entry.path().stem().string());
        }
    }
    return names;
}

class SoundWiring : public GameFixture {};

// Gathers the clips of all scenes and templates first and only then compares with the folder, in
// both directions. The loading steps use ASSERT because a scene that did not build would leave its
// clips out and make their files look unused.
TEST_F(SoundWiring, EverySoundNamedIsAFileAndEveryFileIsNamed) {
    std::vector<std::string> errors;
    auto catalog = ContentCatalog::open(TRIFORM_CONTENT_DIR, errors);
    ASSERT_NE(catalog, nullptr) << testing::PrintToString(errors);
    ClipUses uses;
    for (const std::string& name : catalog->scene_names()) {
        auto scene = engine().make_scene(name);
        ASSERT_TRUE(catalog->build_scene(*scene, name, errors)) << testing::PrintToString(errors);
        for (const SceneObject* root : scene->roots()) {
            collect_clips(*root, "scene " + name, uses);
        }
    }
    for (const std::string& name : catalog->template_names()) {
        // Each template gets a fresh scene that ends with the iteration, so the objects of one
        // template are not mixed with those of another.
        auto scene = engine().make_scene("templates");
        SceneLoader loader(*catalog, *scene);
        const SceneObject* root = loader.load_template(name, nullptr, errors);
        ASSERT_NE(root, nullptr) << name << ": " << testing::PrintToString(errors);
        collect_clips(*root, "template " + name, uses);
    }

    const std::set<std::string> files = sound_files();
    // EXPECT rather than ASSERT, so that one run lists every mismatch.
    for (const auto& [clip, where] : uses) {
        EXPECT_TRUE(files.count(clip))
            << where << " names the sound '" << clip << "', which content/sounds does not have";
    }
    for (const std::string& file : files) {
        EXPECT_TRUE(uses.count(file))
            << "content/sounds/" << file << ".wav is named by no scene or template";
    }
}

constexpr double kIntroSeconds = 8.6;
constexpr const char* kInstructionsClose =
    "PlayerRig/level/PanelsCanvas/InstructionsPanel/Box/CloseButton";
// Ends in a slash, so button paths are appended to it directly.
constexpr const char* kControls = "PlayerRig/level/TransformController/Robot/RobotCanvas/";
constexpr const char* kMusic = "PlayerRig/Music";

// The members are public because the case lambdas reach them through a LevelSounds&, which
// protected access from the test's derived class would not allow.
class LevelSounds : public GameFixture {
  public:
    LevelSounds() { log::set_console_enabled(false); }
    // Audio's pause is set through the class and not through this fixture's objects, so it is put
    // back here in case a test ends while paused.
    ~LevelSounds() override {
        engine().unload_scene();
        engine().set_time_scale(1.0f);
        Audio::set_paused(false);
    }

    // A failed click marks the test as failed but returns only from this method; the caller
    // carries on.
    void start_level() {
        load_scene("1");
        step_seconds(kIntroSeconds);
        ASSERT_TRUE(click(kInstructionsClose));
        step();
        // Taking the plays empties the record, so the first sounds a test collects are its own.
        plays();  // what the intro played
    }

    // Uses EXPECT because ASSERT cannot be used in a method that returns a value. The result is
    // null when the object or its Button is missing, and click turns that into false.
    Button* button(const std::string& path) {
        SceneObject* object = find(path);
        EXPECT_NE(object, nullptr) << path;
        return object != nullptr ? object->get_component<Button>() : nullptr;
    }
    bool click(const std::string& path) {
        Button* b = button(path);
        return b != nullptr && scene().system<UiSystem>()->click(*b);
    }
    std::vector<AudioRuntime::Play> plays() {
        return scene().system<AudioSystem>()->runtime().take_plays();
    }
    // The clips played during `seconds` after `act`.
    std::multiset<std::string> clips_after(const std::function<void()>& act, double seconds) {
        // Plays made while act itself steps time are counted too, as with the rifle, which is held
        // for 0.4 s before act returns.
        act();
        step_seconds(seconds);
        std::multiset<std::string> clips;
        for (const AudioRuntime::Play& play : plays()) {
            clips.insert(play.clip);
        }
        return clips;
    }
};

// The cases share one running level and their order matters: each starts where the last one left
// the Robot. The form switch comes last because it takes the Robot, whose controls and position
// the others use, out of play. A case's seconds must cover its sound's delay, such as the landing
// after the jump.
TEST_F(LevelSounds, EachActionPlaysItsSound) {
    start_level();
    struct Case {
        const char* what;
        std::function<void(LevelSounds&)> act;
        double seconds;
        std::vector<const char*> clips;
    };
    const Case cases[] = {
        {"the rifle",
         [](LevelSounds& t) {
             Button* fire = t.button(std::string(kControls) + "NormalControls/FireButton");
             // ASSERT leaves only the lambda, so the case still goes on to report its missing
             // clip.
             ASSERT_NE(fire, nullptr);
             t.scene().system<UiSystem>()->pointer_down(*fire);
             t.step_seconds(0.4);
             t.scene().system<UiSystem>()->pointer_up(*fire);
         },
         0.1,
         {"gunshot"}},
        {"the missile and its blast",
         [](LevelSounds& t) { t.click(std::string(kControls) + "NormalControls/MissileButton"); },
         0.1,
         {"missile"}},
        {"the laser",
         [](LevelSounds& t) { t.click(std::string(kControls) + "NormalControls/LaserButton"); },
         0.1,
         {"laser"}},
        {"the jump and its landing",
         [](LevelSounds& t) { t.click(std::string(kControls) + "NormalControls/JumpButton"); },
         2.6,
         {"jump", "land"}},
        {"the punch",
         [](LevelSounds& t) { t.click(std::string(kControls) + "NormalControls/PunchButton"); },
         2.7,
         {"punch"}},
        {"a bullet on an enemy",
         [](LevelSounds& t) {
             SceneObject* enemy = t.find("EnemyRobot 1");
             ASSERT_NE(enemy, nullptr);
             // The strike is applied directly, so the case does not depend on aim or on a bullet's
             // flight.
             enemy->get_component<EnemyScript>()->take_strike(0.1f, 1.0f);
         },
         0.1,
         {"hit"}},
        {"an enemy bullet on the Robot",
         [](LevelSounds& t) {
             SceneObject* robot = t.find("PlayerRig/level/TransformController/Robot");
             ASSERT_NE(robot, nullptr);
             // Three units ahead, flying back at the Robot's middle.
             const glm::vec3 from =
                 robot->position() + robot->forward() * 3.0f + glm::vec3(0, 1.2f, 0);
             // The half turn is multiplied on the right, so it is about the Robot's own y axis and
             // the bullet faces the Robot whichever way earlier cases left it turned.
             t.scene().spawn(
                 "Enemy Bullet", from,
                 robot->rotation() * glm::angleAxis(glm::pi<float>(), glm::vec3(0, 1, 0)));
         },
         0.3,
         {"player_hit"}},
        {"a purchase in the shop",
         [](LevelSounds& t) {
             SceneObject* shop_object = t.scene().find_with_tag("Shop");
             ASSERT_NE(shop_object, nullptr);
             auto* shop = shop_object->get_component<Shop>();
             shop->coins = 1000;
             // Buy takes no argument, so the item has to be chosen here first, with the coins
             // already in place.
             shop->ActivateBuyPanel("Heavy Gun");
             shop->Buy();
         },
         0.1,
         {"coin"}},
        {"a health pickup",
         [](LevelSounds& t) {
             SceneObject* pickup = t.find("HealthPickup 1");
             ASSERT_NE(pickup, nullptr);
             // Moving the Robot plays nothing by itself; the pickup is noticed in the 0.2 s
             // stepped afterwards.
             t.find("PlayerRig/level/TransformController/Robot")->set_position(pickup->position());
         },
         0.2,
         {"pickup"}},
        {"going into the lake",
         [](LevelSounds& t) {
             // Inside the lake, which spans x -22 to 22 and z -60 to -24.
             t.find("PlayerRig/level/TransformController/Robot")
                 ->set_position({15.0f, 0.1f, -35.0f});
         },
         0.2,
         {"water_splash", "underwater"}},
        {"a form switch",
         [](LevelSounds& t) {
             t.find("PlayerRig/level/TransformController")
                 ->get_component<TransformScript>()
                 ->SharkTrans();
         },
         0.1,
         {"transform"}},
    };
    for (const Case& c : cases) {
        // Only the listed clips are required. Others heard in the same window, such as enemy fire,
        // do not fail the case.
        const std::multiset<std::string> heard = clips_after([&] { c.act(*this); }, c.seconds);
        for (const char* clip : c.clips) {
            EXPECT_TRUE(heard.count(clip)) << c.what << " did not play '" << clip << "'; heard "
                                           << testing::PrintToString(heard);
        }
    }
}

TEST_F(LevelSounds, MusicLoopsFromTheIntroAndHaltsWhilePaused) {
    load_scene("1");
    step();
    auto* music = find(kMusic)->get_component<AudioSource>();
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->clip, "music_level");
    EXPECT_TRUE(music->loop);
    step_seconds(kIntroSeconds);
    ASSERT_TRUE(click(kInstructionsClose));
    step_seconds(1.0);
    EXPECT_TRUE(music->is_playing());

    auto* general = find("PlayerRig/level/General")->get_component<General>();
    general->Pause();
    step();
    // Read one step after Pause, so whatever the pausing frame itself still played is not taken
    // for music running on.
    const double paused_at = music->time();
    step_seconds(2.0);
    EXPECT_DOUBLE_EQ(music->time(), paused_at) << "the music went on under the pause menu";
    general->Resume();
    step_seconds(0.5);
    // About 9.6 s have played by the pause and 10.1 s by now, both short of the 15 s loop, so the
    // comparison does not span a restart. Longer steps above could break that.
    EXPECT_GT(music->time(), paused_at) << "the music did not go on after the pause";

    // A loop of 15 s still plays after 30.
    step_seconds(30.0);
    // Some 40 s have played by now, past the loop's ends at 15 and 30 s.
    EXPECT_TRUE(music->is_playing());
}

// Checks the recorded plays and not the AudioSource's settings, so the music must really have
// started within the first step.
TEST_F(LevelSounds, TheMenuHasItsOwnMusic) {
    load_scene("Home");
    step();
    std::set<std::string> clips;
    for (const AudioRuntime::Play& play : plays()) {
        clips.insert(play.clip);
    }
    EXPECT_TRUE(clips.count("music_menu")) << testing::PrintToString(clips);
}

}  // namespace
}  // namespace triform
