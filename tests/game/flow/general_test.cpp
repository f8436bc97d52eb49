// The level controller in simulated time: instructions, the enemy counter, completion and
// the level unlock, pause and the back key, camera sets, the shop, and leaving the level.
#include <glm/gtc/epsilon.hpp>

#include "game/flow/stored_progress.h"
#include "level_fixture.h"

namespace triform {
namespace {

// These tests drive the level controller through its public methods, static counter and key
// events, then read the objects the fixture keeps pointers to. build_and_activate() leaves the
// game frozen behind the instructions, while play() also closes them. The enemy counter is static,
// so tests write it directly instead of destroying enemies. Direct calls such as Pause() are
// checked at once; whatever the controller polls needs a step() first.
class GeneralTest : public LevelFixture {};

TEST_F(GeneralTest, InstructionsFreezeTheGameUntilClosed) {
    build_and_activate();

    EXPECT_EQ(time_scale(), 0.0f);
    EXPECT_TRUE(none_active(form_canvases()));
    EXPECT_TRUE(instructions_->active_self());
    EXPECT_TRUE(Audio::paused());
    EXPECT_FALSE(map_->active_self());
    EXPECT_TRUE(input().keep_screen_awake());

    // Frames go on running at time scale 0, but each adds exactly nothing to scaled time, so the
    // comparison below needs no tolerance.
    const double frozen_at = engine().time().time;
    step_seconds(1.0);
    EXPECT_EQ(engine().time().time, frozen_at) << "scaled time must stand still";
    EXPECT_EQ(scene().find_with_tag("Shop"), nullptr) << "the shop comes with Hideinstruc";

    general_->Hideinstruc();
    EXPECT_TRUE(all_active(form_canvases()));
    EXPECT_FALSE(instructions_->active_self());
    EXPECT_EQ(time_scale(), 1.0f);
    EXPECT_FALSE(Audio::paused());
    EXPECT_TRUE(map_->active_self());

    // No frame is stepped after Hideinstruc(), so this lookup also requires the shop to exist as
    // soon as the call returns.
    SceneObject* shop = scene().find_with_tag("Shop");
    ASSERT_NE(shop, nullptr) << "Hideinstruc spawns the \"Shop\" resource";
    EXPECT_EQ(shop->name(), "Shop(Clone)");
    EXPECT_TRUE(glm::all(glm::epsilonEqual(shop->position(), glm::vec3(0, -3000, 0), 1e-3f)));
    // The fixture turns the controller's object by 90 degrees about y, so a shop spawned without
    // that rotation would fail here. The four components are compared one by one, which also fixes
    // the sign of the quaternion.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(
        glm::vec4(shop->rotation().x, shop->rotation().y, shop->rotation().z, shop->rotation().w),
        glm::vec4(general_->object().rotation().x, general_->object().rotation().y,
                  general_->object().rotation().z, general_->object().rotation().w),
        1e-5f)));
}

// The total is taken once, when the controller is created, while the left-hand number follows the
// static counter on each frame. Eight objects carry the tag by the end, yet the label still reads
// out of 7.
TEST_F(GeneralTest, LabelCountsDestroyedAgainstEnemiesPresentAtCreation) {
    build_and_activate({.scene_name = "4", .enemies = 7});
    EXPECT_EQ(label_->text, "0 / 7");

    // Enemies that arrive later are not part of the total, but their deaths count.
    scene().create_object("Reinforcement").set_tag("enemy");
    general_->Hideinstruc();
    // Only the counter moves here; no enemy object is destroyed, which is why the list below still
    // holds 7 entries.
    ++General::countLeftEnemies;
    step();
    EXPECT_EQ(label_->text, "1 / 7");
    EXPECT_EQ(general_->enemies.size(), 7u);
}

TEST_F(GeneralTest, CreationResetsTheCounterLeftByTheLastLevel) {
    // The counter is static and outlives the scene that raised it. Kept at 5, it would already lie
    // past the new total of 2 when the level starts.
    General::countLeftEnemies = 5;
    build_and_activate({.scene_name = "4", .enemies = 2});
    EXPECT_EQ(label_->text, "0 / 2");
}

// The stored level becomes the larger of its old value and the scene's number plus one, and it is
// saved only if that raises it. Scene "4" with 9 stored offers 5, so 9 stays and nothing is saved;
// scene "9" with 9 stored gives 10 and one save.
struct CompletionCase {
    const char* scene;
    int stored_level;  // -1: key absent
    int expected_level;
    bool expect_save;
    bool expect_rate_us;
};

TEST_F(GeneralTest, CompletionShowsThePanelTwoSecondsAfterTheLastEnemyAndUnlocksOnce) {
    // The case with no stored key has to come first: the store is shared by the whole loop, and
    // the other cases write the key.
    const CompletionCase cases[] = {
        {"1", -1, 2, true, true},
        {"4", 9, 9, false, false},
        {"9", 9, 10, true, false},
        {"4", 4, 5, true, false},
    };
    for (const CompletionCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "scene " << c.scene << ", stored " << c.stored_level);
        if (c.stored_level >= 0) {
            store().set_int("Level", c.stored_level);
        }
        // Read before play(), so that a save made while the level starts would be counted against
        // the case as well.
        const int saves_before = store().save_count();
        play({.scene_name = c.scene, .enemies = 2});

        // Reaching the total takes the form canvases and joysticks away on the next frame, while
        // the panel waits out its delay. The steps of 1.9 s and 0.2 s bracket the 2 s mark and
        // leave room for whole frames.
        General::countLeftEnemies = 2;
        step();
        EXPECT_TRUE(none_active(form_canvases()));
        EXPECT_TRUE(none_active(joysticks_));
        step_seconds(1.9);
        EXPECT_FALSE(complete_panel_->active_self()) << "not before 2 s";
        step_seconds(0.2);
        EXPECT_TRUE(complete_panel_->active_self());
        EXPECT_FALSE(map_->active_self());
        EXPECT_EQ(rate_panel_->active_self(), c.expect_rate_us);
        EXPECT_EQ(time_scale(), 0.0f);
        EXPECT_TRUE(Audio::paused());
        EXPECT_EQ(store().get_int("Level"), c.expected_level);
        EXPECT_EQ(store().save_count(), saves_before + (c.expect_save ? 1 : 0));

        // The counter stays at the total in every later frame: the routine does not rerun.
        complete_panel_->set_active(false);
        // Completion has frozen the game, and the delay runs in game time. Without this line a
        // second run of the routine could never reach its panel, and the checks below would pass
        // without testing anything.
        engine().set_time_scale(1.0f);
        step_seconds(3.0);
        EXPECT_FALSE(complete_panel_->active_self());
        EXPECT_EQ(store().save_count(), saves_before + (c.expect_save ? 1 : 0));

        // Time scale and audio pause belong to the engine and the audio runtime, not to the scene,
        // so they are put back before the next case builds its level.
        engine().set_time_scale(1.0f);
        Audio::set_paused(false);
    }
}

TEST_F(GeneralTest, CompletionWaitsForEveryEnemyOfTheTotal) {
    play({.scene_name = "4", .enemies = 3});
    // Two of three is one short of the total; 5 s is far longer than the 2 s delay, so a
    // completion started too early would show.
    General::countLeftEnemies = 2;
    step_seconds(5.0);
    EXPECT_FALSE(complete_panel_->active_self());
    EXPECT_TRUE(all_active(form_canvases()));
}

// The counter does not ask which enemy fell. With a total of 2, one late enemy and one of the
// original pair are enough, even though three were in the level.
TEST_F(GeneralTest, LateEnemiesDeathsCountTowardTheTotal) {
    play({.scene_name = "4", .enemies = 2});
    scene().create_object("Reinforcement").set_tag("enemy");
    General::countLeftEnemies = 1;  // the late enemy falls first
    step();
    General::countLeftEnemies = 2;
    step_seconds(2.1);
    EXPECT_TRUE(complete_panel_->active_self());
}

// Completion has to test for "at least the total". The counter goes from 1 to 3 between two frames
// and is never seen at 2, so a test for equality would leave the level without an end.
TEST_F(GeneralTest, SeveralEnemiesRemovedInOneFrameStillComplete) {
    play({.scene_name = "4", .enemies = 2});
    scene().create_object("Reinforcement").set_tag("enemy");
    General::countLeftEnemies = 1;
    step();
    General::countLeftEnemies = 3;  // two deaths in one frame step past the total of 2
    step_seconds(2.1);
    EXPECT_TRUE(complete_panel_->active_self());
}

// A count of 0 out of 0 meets the total from the first frame, so only the delay separates the
// start from the panel. That delay counts game time and therefore does not advance while the
// instructions hold the time scale at 0.
TEST_F(GeneralTest, LevelWithoutEnemiesCompletesTwoSecondsAfterTheInstructionsClose) {
    build_and_activate({.scene_name = "4", .enemies = 0});
    EXPECT_EQ(label_->text, "0 / 0");
    step_seconds(5.0);
    EXPECT_FALSE(complete_panel_->active_self()) << "frozen behind the instructions";

    general_->Hideinstruc();
    step_seconds(1.9);
    EXPECT_FALSE(complete_panel_->active_self());
    step_seconds(0.2);
    EXPECT_TRUE(complete_panel_->active_self());
    // No level was stored before, so finishing scene "4" raises the unlock straight to 5.
    EXPECT_EQ(store().get_int("Level"), 5);
}

TEST_F(GeneralTest, PauseAndResume) {
    play();
    // Pause() and Resume() do all their work inside the call; no step() stands between either call
    // and its checks.
    general_->Pause();
    EXPECT_TRUE(general_->isPaused);
    EXPECT_EQ(time_scale(), 0.0f);
    EXPECT_TRUE(Audio::paused());
    EXPECT_TRUE(pause_panel_->active_self());
    EXPECT_FALSE(map_->active_self());
    EXPECT_TRUE(none_active(form_canvases()));

    general_->Resume();
    EXPECT_FALSE(general_->isPaused);
    EXPECT_EQ(time_scale(), 1.0f);
    EXPECT_FALSE(Audio::paused());
    EXPECT_FALSE(pause_panel_->active_self());
    EXPECT_TRUE(map_->active_self());
    EXPECT_TRUE(all_active(form_canvases()));
}

TEST_F(GeneralTest, BackKeyPressedThisFrameTogglesPause) {
    play();
    input().key_event(Key::Escape, true);
    step();
    EXPECT_TRUE(general_->isPaused);
    // The key is down in this frame too, but no new press arrived. Reacting to the held state
    // instead of the press would flip the pause on every frame.
    step();  // still held, not pressed again
    EXPECT_TRUE(general_->isPaused);

    input().key_event(Key::Escape, false);
    step();
    input().key_event(Key::Escape, true);
    step();
    EXPECT_FALSE(general_->isPaused);
    EXPECT_EQ(time_scale(), 1.0f);
}

// The completed level is already frozen without being paused. The first press therefore only sets
// isPaused, and the second goes through Resume, which sets the time scale to 1 even though the
// completion froze it.
TEST_F(GeneralTest, BackKeyOnTheLevelCompletePanelResumesTime) {
    play({.scene_name = "4", .enemies = 0});
    step_seconds(2.1);
    ASSERT_TRUE(complete_panel_->active_self());
    input().key_event(Key::Escape, true);
    step();
    // This release and the next press both arrive before the following frame, and that frame still
    // has to treat the key as newly pressed.
    input().key_event(Key::Escape, false);
    ASSERT_TRUE(general_->isPaused);
    input().key_event(Key::Escape, true);
    step();
    EXPECT_FALSE(general_->isPaused);
    EXPECT_EQ(time_scale(), 1.0f) << "Resume always unfreezes";
}

TEST_F(GeneralTest, CameraButtonsWrapAtFiveWhateverTheSetLength) {
    struct SetCase {
        std::size_t length;
        // The active camera after each of five presses; past a short set the last one stays.
        int expected_active[5];
    };
    // The index advances 1, 2, 3, 4, 0 whatever the length. With 3 cameras, presses three and four
    // point at indexes 3 and 4, which do not exist, so camera 2 stays on until the fifth press
    // returns to 0. With 7, cameras 5 and 6 are never reached.
    const SetCase cases[] = {
        {5, {1, 2, 3, 4, 0}},
        {3, {1, 2, 2, 2, 0}},
        {7, {1, 2, 3, 4, 0}},
    };
    for (const SetCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " cameras");
        // One living enemy keeps the level from completing while the presses are stepped through;
        // with none, the completion routine would start by itself.
        play({.scene_name = "4", .enemies = 1, .cameras_per_set = {c.length, c.length, c.length}});
        auto press_set = [this](int set) {
            if (set == 0)
                general_->switchcamObj1Pointerdown();
            if (set == 1)
                general_->switchcamObj2Pointerdwon();
            if (set == 2)
                general_->switchcamObj3pointerdown();
        };
        // Taken after play(), since each case builds a new controller and the vectors of the
        // previous one are gone.
        std::vector<ObjectRef>* sets[] = {&general_->obj1cammarr, &general_->obj2cammarr,
                                          &general_->obj3cammarr};
        for (int set = 0; set < 3; ++set) {
            const std::vector<ObjectRef>* cameras = sets[set];
            for (int i = 0; i < 5; ++i) {
                press_set(set);
                EXPECT_FALSE(map_->active_self());
                // Every camera of the set is checked, not just the expected one, so a press that
                // switches one on without switching the old one off fails.
                for (std::size_t k = 0; k < cameras->size(); ++k) {
                    EXPECT_EQ((*cameras)[k]->active_self(),
                              static_cast<int>(k) == c.expected_active[i])
                        << "press " << i + 1 << ", camera " << k;
                }
                step();
            }
        }
        // Five presses bring each index back to where it started, so the three sets also prove to
        // count independently.
        EXPECT_EQ(general_->cam1count, 0);
        EXPECT_EQ(general_->cam2count, 0);
        EXPECT_EQ(general_->cam3count, 0);
        // The presses hide the map and a release shows it again. Releasing the first set's button
        // is enough here, although the last press was on the third.
        general_->switchcamObj1Pointerup();
        EXPECT_TRUE(map_->active_self());
    }
}

TEST_F(GeneralTest, SelectedCamerasClearToSolidColourInWater) {
    play();
    // One press moves the second set to camera 1 and leaves the first set at camera 0, so the
    // checks below look at a different index in each set.
    general_->switchcamObj2Pointerdwon();
    WaterTrigger::activesunbtn = true;
    step();
    EXPECT_EQ(general_->obj1cammarr[0]->get_component<Camera>()->clear_flags,
              CameraClear::SolidColor);
    EXPECT_EQ(general_->obj2cammarr[1]->get_component<Camera>()->clear_flags,
              CameraClear::SolidColor);
    EXPECT_EQ(general_->obj2cammarr[0]->get_component<Camera>()->clear_flags, CameraClear::Skybox)
        << "only the selected camera of each set";
    // The flag is static and is not tied to this scene; the controller reads it per frame, so the
    // cameras return to the skybox one step after it clears.
    WaterTrigger::activesunbtn = false;
    step();
    EXPECT_EQ(general_->obj2cammarr[1]->get_component<Camera>()->clear_flags, CameraClear::Skybox);
}

TEST_F(GeneralTest, ShopOpensFrozenAndClosesBack) {
    play();
    // The shop is spawned when the instructions close, so this lookup works only after play(). Its
    // holder stays the same object across opening and closing.
    SceneObject* holder = scene().find_with_tag("Shop")->find_child("Holder");
    ASSERT_NE(holder, nullptr);

    general_->EnableShop();
    EXPECT_EQ(time_scale(), 0.0f);
    EXPECT_TRUE(holder->active_self());
    EXPECT_FALSE(main_canvas_->active_self());
    // The main canvas is switched off as an object, but the minimap only has its Canvas component
    // disabled, hence enabled() here instead of active_self().
    EXPECT_FALSE(minimap_canvas_->enabled());
    EXPECT_TRUE(none_active(form_canvases()));

    general_->DisableShop();
    EXPECT_EQ(time_scale(), 1.0f);
    EXPECT_FALSE(holder->active_self());
    EXPECT_TRUE(main_canvas_->active_self());
    EXPECT_TRUE(minimap_canvas_->enabled());
    EXPECT_TRUE(all_active(form_canvases()));
}

// The unlock follows the number of the level left behind, not the scene that loads: from "5" it
// rises to 6 even though the player lands in "Home". A higher stored value stays, as with 6 stored
// when leaving "1".
struct NextCase {
    const char* from;
    int stored_level;
    const char* expected_scene;  // "Home" when the next is not in the build
    int expected_level;
};

TEST_F(GeneralTest, NexttLoadsTheNextLevelAndRaisesTheUnlockWithoutSaving) {
    const NextCase cases[] = {
        {"1", 0, "2", 2},
        {"1", 6, "2", 6},
        {"9", 9, "10", 10},
        {"5", 0, "Home", 6},  // no scene "6" in the build: the campaign ends in the menu
    };
    for (const NextCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from);
        store().set_int("Level", c.stored_level);
        const int saves_before = store().save_count();
        play({.scene_name = c.from, .enemies = 1});
        // The level has not been completed, so the panel is shown by hand. Nextt() turns on the
        // loading sign of the panel that is showing and leaves the hidden pause panel's sign off.
        complete_panel_->set_active(true);
        log::clear_recorded();

        general_->Nextt();
        EXPECT_TRUE(complete_panel_->find_child("loading")->active_self());
        EXPECT_FALSE(pause_panel_->find_child("loading")->active_self()) << "panel not shown";
        const bool home = std::string_view(c.expected_scene) == "Home";
        // The next level's intro resumes audio; the menu does not, so going home does.
        EXPECT_EQ(Audio::paused(), !home);
        EXPECT_EQ(time_scale(), 1.0f);
        // The scene changes during this step. The panels checked above belong to the scene being
        // left, so they have to be read before it.
        step();
        EXPECT_EQ(engine().active_scene_name(), c.expected_scene);
        EXPECT_EQ(store().get_int("Level"), c.expected_level);
        EXPECT_EQ(store().save_count(), saves_before);
        EXPECT_FALSE(logged("is not in the build")) << "never a scene the build lacks";
        Audio::set_paused(false);
    }
}

TEST_F(GeneralTest, RestartReloadsTheLevelAndHomeLoadsTheMenu) {
    play({.scene_name = "4", .enemies = 1});
    general_->Pause();
    general_->Restart();
    EXPECT_TRUE(pause_panel_->find_child("loading")->active_self());
    EXPECT_EQ(time_scale(), 1.0f);
    EXPECT_FALSE(Audio::paused());
    step();
    EXPECT_EQ(engine().active_scene_name(), "4");
    // Both scenes are named "4", so the name alone cannot tell a reload from staying put; the
    // differing address can.
    EXPECT_NE(engine().scene(), scene_) << "a fresh copy of the level";

    // After the restart the fixture's pointers still refer to the level that was left, so a new
    // one is built before Home() is called.
    play({.scene_name = "4", .enemies = 1});
    general_->Home();
    step();
    EXPECT_EQ(engine().active_scene_name(), "Home");
    EXPECT_FALSE(Audio::paused());
}

TEST_F(GeneralTest, RewardedSkipLoadsTheNextLevelOnTheNextFrame) {
    // With 1 stored, the value 2 checked below can only come from the skip, which raises the
    // unlock as finishing the level would.
    store().set_int("Level", 1);
    play({.scene_name = "1", .enemies = 1});
    general_->RewardUser();
    step();  // the frame sees the flag and asks for the scene
    step();
    EXPECT_EQ(engine().active_scene_name(), "2");
    EXPECT_EQ(store().get_int("Level"), 2);

    // Skipping the last level of the build goes to the menu.
    play({.scene_name = "5", .enemies = 1});
    // The unlock goes to 6 although there is no scene "6" to load, so the progress does not depend
    // on where the player ends up.
    general_->RewardUser();
    step();
    step();
    EXPECT_EQ(engine().active_scene_name(), "Home");
    EXPECT_EQ(store().get_int("Level"), 6);
}

TEST_F(GeneralTest, RateUsOpensTheStorePageAndLaterJustCloses) {
    settings().set("store_page", "https://store.example.com/triform");
    play();
    rate_panel_->set_active(true);
    // The opened page is checked through the log, which the fixture clears before the test begins.
    general_->Rateus();
    EXPECT_FALSE(rate_panel_->active_self());
    EXPECT_TRUE(logged("https://store.example.com/triform"));

    rate_panel_->set_active(true);
    general_->later();
    EXPECT_FALSE(rate_panel_->active_self());
}

}  // namespace
}  // namespace triform
