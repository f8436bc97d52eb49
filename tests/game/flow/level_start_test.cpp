// A level's intro: the kick, the impact and the play area switched on 8.5 s in; levels 4 and
// 5 first wait on their well-done panel with the game frozen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/find_object.h"
#include "game/flow/level_start_script.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_runtime.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/render/render_module.h"
#include "support/game_fixture.h"

namespace triform {
namespace {

// Builds a small scene around the intro script and moves through it by times counted from its
// start, checking just before and just after each event. The effects begin switched off, so any
// that is found on was started by the script. TearDown restores the time scale and audio, since
// some tests freeze the game.
class LevelIntro : public GameFixture {
  protected:
    void TearDown() override {
        engine().set_time_scale(1.0f);
        Audio::set_paused(false);
    }

    // A level scene of that name: an inactive play area and the intro with its robot,
    // impact flash and impact sound.
    void build(const std::string& scene_name) {
        auto owned = engine().make_scene(scene_name);
        Scene& s = *owned;
        level_ = &s.create_object("level");
        level_->set_active(false);
        // Robot, flash and sound hang below the intro object and go when it switches itself off.
        // The play area and the panel stand outside it, because the area has to come on at that
        // very moment.
        intro_object_ = &s.create_object("LevelStart");
        intro_ = &intro_object_->add_component<LevelStartScript>();
        SceneObject& robot = s.create_object("IntroRobot", intro_object_);
        s.create_object("Leg", &robot);
        clips_ = &robot.add_component<Animation>();
        AnimationClip kick;
        kick.name = "kicking";
        kick.length = 0.7f;
        clips_->clips = {kick};
        // With automatic play off, is_playing("kicking") can turn true only through the script.
        clips_->playAutomatically = false;
        stuntcube_ = &s.create_object("stuntcube", intro_object_);
        stuntcube_->set_active(false);
        SceneObject& sound = s.create_object("HitSound", intro_object_);
        hitsound_ = &sound.add_component<AudioSource>();
        hitsound_->clip = "impact";
        hitsound_->set_enabled(false);
        panel_ = &s.create_object("WellDonePanel");
        panel_->set_active(false);
        intro_->level = ObjectRef(level_);
        intro_->idle = ObjectRef(&robot);
        intro_->stuntcube = ObjectRef(stuntcube_);
        intro_->welldonepanel = ObjectRef(panel_);
        intro_->hitsound = hitsound_;
        engine().adopt_scene(std::move(owned));
        // This frame starts the intro but is not counted in elapsed_. The tests therefore keep
        // about 0.1 s or more away from each event.
        step();
    }

    // Steps whole frames up to `seconds` of game time after the intro began.
    void run_until(double seconds) {
        // Steps only the part not yet run, so the times passed within one intro have to rise:
        // after 5.0, a call with 5.3 steps 0.3 s.
        step_seconds(seconds - elapsed_);
        elapsed_ = seconds;
    }

    SceneObject* level_ = nullptr;
    SceneObject* intro_object_ = nullptr;
    LevelStartScript* intro_ = nullptr;
    Animation* clips_ = nullptr;
    SceneObject* stuntcube_ = nullptr;
    AudioSource* hitsound_ = nullptr;
    SceneObject* panel_ = nullptr;
    double elapsed_ = 0.0;
};

TEST_F(LevelIntro, KickImpactThenThePlayAreaAtEightAndAHalfSeconds) {
    build("1");
    EXPECT_FALSE(panel_->active_self()) << "only levels 4 and 5 show the panel";
    EXPECT_EQ(engine().time().time_scale, 1.0f);
    run_until(5.0);
    EXPECT_FALSE(clips_->is_playing("kicking"));
    run_until(5.3);
    EXPECT_TRUE(clips_->is_playing("kicking"));
    EXPECT_FALSE(stuntcube_->active_self());
    run_until(6.0);
    EXPECT_TRUE(stuntcube_->active_self()) << "impact from 5.8 s";
    EXPECT_TRUE(hitsound_->enabled());
    // The impact at 5.8 s plus 0.7 s of flash ends at 6.5 s, so 6.6 s is the first check after it.
    run_until(6.6);
    EXPECT_FALSE(stuntcube_->active_self()) << "the flash lasts 0.7 s";
    run_until(8.4);
    EXPECT_FALSE(level_->active_self());
    EXPECT_TRUE(intro_object_->active_self());
    run_until(8.6);
    EXPECT_TRUE(level_->active_self());
    EXPECT_FALSE(intro_object_->active_self()) << "the intro ends itself";
    EXPECT_FALSE(hitsound_->enabled());
}

TEST_F(LevelIntro, CheckNamesEveryObjectOfTheLevelContractThatIsMissing) {
    build("4");
    // The scene built here has a play area but nothing inside it, and with this reference cleared
    // the panel is missing too, so check() has both kinds of problem to name.
    intro_->welldonepanel = ObjectRef();
    std::vector<std::string> problems;
    intro_->check(problems);
    // Joined into one string, so the searches below depend neither on the order of the problems
    // nor on how many there are.
    const std::string all = testing::PrintToString(problems);
    for (const char* path :
         {"'level/General'", "'level/TransformController/Robot/RobotCanvas'",
          "'level/MainCanvas/CoinCounter (1)'", "'level/.../joystickRobot'", "'OrvanAd'"}) {
        EXPECT_NE(all.find(path), std::string::npos) << path << " in " << all;
    }
    EXPECT_NE(all.find("welldonepanel"), std::string::npos) << "level 4 waits on its panel";

    // The build's own levels hold the whole contract.
    for (const char* name : {"1", "4", "9"}) {
        SCOPED_TRACE(name);
        engine().unload_scene();
        load_scene(name);
        SceneObject* start = scene().find("LevelStart");
        ASSERT_NE(start, nullptr);
        // The list still holds the problems of the bare scene, or of the previous level, and would
        // spoil the comparison with an empty one.
        problems.clear();
        start->get_component<LevelStartScript>()->check(problems);
        EXPECT_EQ(problems, std::vector<std::string>{});
    }
}

TEST_F(LevelIntro, IntroRunsInGameTime) {
    build("2");
    engine().set_time_scale(0.5f);
    // At half speed the 8.5 s of game time take 17 s of stepping: 16.9 s give 8.45 and the area is
    // still off, 17.1 s give 8.55 and it is on.
    run_until(16.9);
    EXPECT_FALSE(level_->active_self());
    run_until(17.1);
    EXPECT_TRUE(level_->active_self());
}

TEST_F(LevelIntro, LevelsFourAndFiveWaitForTheirWellDonePanel) {
    for (const char* scene_name : {"4", "5"}) {
        SCOPED_TRACE(std::string("level ") + scene_name);
        // The second level starts a new intro. With 38.6 left over from the first, run_until(30.0)
        // would ask for a step of -8.6 s.
        elapsed_ = 0.0;
        build(scene_name);
        EXPECT_TRUE(panel_->active_self());
        EXPECT_EQ(engine().time().time_scale, 0.0f) << "frozen behind the panel";
        // These 30 s count in elapsed_ although game time stands still. The intro begins only when
        // the panel closes, which is why the later times are written as 30.0 plus the usual ones.
        run_until(30.0);
        EXPECT_FALSE(level_->active_self()) << "no intro before the panel closes";
        EXPECT_FALSE(clips_->is_playing("kicking"));

        intro_->Welldonee();
        EXPECT_FALSE(panel_->active_self());
        EXPECT_EQ(engine().time().time_scale, 1.0f);
        intro_->Welldonee();  // a second press starts no second intro
        run_until(30.0 + 8.4);
        EXPECT_FALSE(level_->active_self());
        run_until(30.0 + 8.6);
        EXPECT_TRUE(level_->active_self());
    }
}

TEST_F(LevelIntro, IntroWithoutOptionalEffectsStillOpensThePlayArea) {
    auto owned = engine().make_scene("3");
    SceneObject& level = owned->create_object("level");
    level.set_active(false);
    // Only the play area is assigned; robot, flash, sound and panel stay unset. The script has to
    // pass over each of them and still reach the moment that opens the level.
    owned->create_object("LevelStart").add_component<LevelStartScript>().level = ObjectRef(&level);
    engine().adopt_scene(std::move(owned));
    step_seconds(8.6);
    EXPECT_TRUE(level.active_self());
}

// The build's level 1: its play area waits for the intro, then the level controller freezes
// the game behind its instructions.
class LevelOneIntro : public GameFixture {
  protected:
    LevelOneIntro() {}
    // A derived destructor runs before that of its base, so the scene is unloaded while everything
    // GameFixture holds still exists.
    ~LevelOneIntro() override { engine().unload_scene(); }
};

TEST_F(LevelOneIntro, PlayAreaComesOnAfterTheIntroAndTheInstructionsTakeOver) {
    log::clear_recorded();
    load_scene("1");
    step();
    // The play area is looked up below the player rig while it is still switched off; the same
    // pointer then shows when it comes on.
    SceneObject* level = FindObject::Find(find("PlayerRig"), "level");
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->active_self());
    step_seconds(8.4);
    EXPECT_FALSE(level->active_self());
    EXPECT_EQ(engine().time().time_scale, 1.0f) << "the intro plays in running time";
    step_seconds(0.2);
    EXPECT_TRUE(level->active_self());
    // The controller sits in the area that has just come on, and this extra frame gives it the
    // chance to start and freeze the game.
    step();
    EXPECT_EQ(engine().time().time_scale, 0.0f) << "the instructions freeze the game";
    // The log was cleared before the scene was loaded, so this covers loading, the intro and the
    // handover to the controller.
    for (const log::Line& line : log::recorded()) {
        EXPECT_NE(line.level, log::Level::Error) << line.text;
    }
}

}  // namespace
}  // namespace triform
