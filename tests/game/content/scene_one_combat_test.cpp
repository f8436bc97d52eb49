// Level 1 under fire, as built from content/: the enemy robots shoot the Robot on land and fall
// silent once the player is a Shark in the lake; their bullets empty the Robot's bar until it
// dies and the level fails; the revive button's video brings the player back, or leaves the
// level failed when the video does not finish. Everything runs in simulated time, driven the
// way the headless runner drives it (placing the Robot, clicking buttons by path).
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "game/common/find_object.h"
#include "game/enemies/enemy_handler.h"
#include "game/flow/game_over_manager.h"
#include "game/flow/player_death.h"
#include "game/player/shark_movement.h"
#include "game/player/submar_handler.h"
#include "game/player/transform_script.h"
#include "game/player/water_trigger.h"
#include "platform/ads/ads_module.h"
#include "platform/audio/audio_runtime.h"
#include "platform/core/log.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_module.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"
#include "support/game_fixture.h"

namespace triform {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr double kIntroSeconds = 8.6;  // the intro's 8.5 s and a frame's margin
constexpr double kEnemyFirePeriod = 0.4;
constexpr double kEnemyBulletLifetime = 1.2;
constexpr float kHit = 0.05f;
constexpr double kSwitchSeconds = 3.0;
constexpr double kRobotDeathSeconds = 3.0;  // from the empty bar to the level-fail routine
constexpr double kImmunitySeconds = 5.0;

// Places in level 1 (the enemy robots stand 55 to 70 units from the start at the origin and
// more than 40 from each other; the lake spans x -22..22, z -60..-24).
// East of the lake: only "EnemyRobot 4" (45, 0, -35) is within 40 units, 25 away.
const glm::vec3 kEastField{70.0f, 0.1f, -35.0f};
// The lake's north-east shore, on land: "EnemyRobot 4" is 33.5 away, nobody else within 40.
const glm::vec3 kNorthShore{15.0f, 0.1f, -20.0f};
// Inside the lake: "EnemyRobot 4" is 30 away, so it would fire on land.
const glm::vec3 kInLake{15.0f, 0.1f, -35.0f};
// In the open before "EnemyRobot 2" (50, 0, 45), 25 away with a clear line of fire.
const glm::vec3 kUnderFire{50.0f, 0.1f, 20.0f};

constexpr const char* kRig = "PlayerRig/level/";
constexpr const char* kRobotPath = "PlayerRig/level/TransformController/Robot";
constexpr const char* kInstructionsClose =
    "PlayerRig/level/PanelsCanvas/InstructionsPanel/Box/CloseButton";
constexpr const char* kReviveButton =
    "PlayerRig/level/PanelsCanvas/LevelFailPanel/Box/ReviveButton";
constexpr const char* kRobotSharkButton =
    "PlayerRig/level/TransformController/Robot/RobotCanvas/SharkButton";

// An enemy bullet seen in the scene: who fired it, when, and how it ended.
struct EnemyShot {
    ObjectRef bullet;
    std::string shooter;  // the enemy whose muzzle it left, or "" if none was near
    double fired_at = 0.0;
    bool gone = false;
    double gone_at = 0.0;
    // Gone before its lifetime: the player's health volume took it.
    bool landed() const { return gone && gone_at - fired_at < kEnemyBulletLifetime - 0.05; }
};

class SceneOneCombat : public GameFixture {
  protected:
    SceneOneCombat() { log::set_console_enabled(false); }
    ~SceneOneCombat() override {
        engine().unload_scene();  // the level's ads handles end before their provider
        engine().set_time_scale(1.0f);
        Audio::set_paused(false);
    }

    // Scene "1" after its intro with the instructions closed: the level is playing.
    void start_level() {
        load_scene("1");
        log::clear_recorded();
        frame();
        run(kIntroSeconds);
        EXPECT_TRUE(shots_.empty()) << "the enemies fired during the intro";
        ASSERT_NE(find(kRobotPath), nullptr);
        ASSERT_TRUE(click(kInstructionsClose));
        shots_.clear();
    }

    bool click(const char* path) {
        SceneObject* object = find(path);
        EXPECT_NE(object, nullptr) << path;
        auto* button = object != nullptr ? object->get_component<Button>() : nullptr;
        EXPECT_NE(button, nullptr) << path;
        return button != nullptr && scene().system<UiSystem>()->click(*button);
    }

    SceneObject* below_rig(const std::string& path) { return find(kRig + path); }
    SceneObject* robot() { return find(kRobotPath); }
    void place_robot(glm::vec3 position) { robot()->set_position(position); }
    SceneObject* fail_panel() { return below_rig("PanelsCanvas/LevelFailPanel"); }
    Image* bar_of(const char* form) {
        SceneObject* cube = below_rig(std::string("TransformController/") + form + "/Cube");
        return cube->get_component<PlayerDeath>()->health_bar_image();
    }
    Image* robot_bar() { return bar_of("Robot"); }
    std::vector<Image*> every_bar() {
        return {bar_of("Robot"), bar_of("robotShark"), bar_of("submarine")};
    }
    static std::vector<std::string> errors_in_log() {
        std::vector<std::string> out;
        for (const log::Line& line : log::drain_recorded()) {
            if (line.level == log::Level::Error) {
                out.push_back(line.text);
            }
        }
        return out;
    }
    double now() { return engine().time().time; }  // scaled: what the game's timers count
    float time_scale() { return engine().time().time_scale; }

    // One frame, then the bookkeeping: new enemy bullets (attributed to the nearest enemy
    // muzzle), bullets that ended, and the moment the player dies.
    void frame() {
        step();
        const double t = now();
        for (EnemyShot& shot : shots_) {
            if (!shot.gone && !shot.bullet) {
                shot.gone = true;
                shot.gone_at = t;
            }
        }
        for (SceneObject* root : scene().roots()) {
            if (root->name().find("Enemy Bullet") == std::string::npos) {
                continue;
            }
            const ObjectRef ref(root);
            if (std::any_of(shots_.begin(), shots_.end(),
                            [&](const EnemyShot& s) { return s.bullet == ref; })) {
                continue;
            }
            EnemyShot shot{ref, "", t};
            float nearest = 2.5f;  // a bullet flies at most one frame before it is seen
            for (SceneObject* enemy : scene().find_all_with_tag("enemy")) {
                SceneObject* muzzle = FindObject::Find(enemy, "GunPoint");
                const float d = glm::distance(muzzle->position(), root->position());
                if (d < nearest) {
                    nearest = d;
                    shot.shooter = enemy->name();
                }
            }
            shots_.push_back(shot);
        }
        if (GameOverManager::dead && !was_dead_) {
            deaths_.push_back(t);
        }
        was_dead_ = GameOverManager::dead;
    }
    void run(double seconds, const std::function<void()>& each_frame = {}) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5);
        for (int i = 0; i < frames; ++i) {
            frame();
            if (each_frame) {
                each_frame();
            }
        }
    }
    // Runs until `done` holds, at most `limit` seconds; false if it never did.
    bool run_until(const std::function<bool()>& done, double limit) {
        for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
            if (done()) {
                return true;
            }
            frame();
        }
        return done();
    }

    std::vector<EnemyShot> shots_from(const std::string& enemy, double from) const {
        std::vector<EnemyShot> out;
        for (const EnemyShot& s : shots_) {
            if (s.shooter == enemy && s.fired_at >= from) {
                out.push_back(s);
            }
        }
        return out;
    }
    // Shots fired from `from` on, by enemies whose name begins with `shooter`.
    int shots_since(double from, const std::string& shooter = "") const {
        return static_cast<int>(
            std::count_if(shots_.begin(), shots_.end(), [&](const EnemyShot& s) {
                return s.fired_at >= from && s.shooter.rfind(shooter, 0) == 0;
            }));
    }
    int landed_between(double from, double to) const {
        return static_cast<int>(std::count_if(
            shots_.begin(), shots_.end(),
            [&](const EnemyShot& s) { return s.landed() && s.gone_at > from && s.gone_at <= to; }));
    }

    // The Robot stands before an enemy until its bullets have emptied the bar.
    void die_under_fire() {
        place_robot(kUnderFire);
        const std::size_t deaths_before = deaths_.size();
        ASSERT_TRUE(run_until([&] { return deaths_.size() > deaths_before; }, 30.0))
            << "the enemies never emptied the bar; it is at " << robot_bar()->fill_amount();
        EXPECT_LE(robot_bar()->fill_amount(), 0.0f);
    }
    // From the death to the level-fail panel: 3 s of the death routine, then the panel a
    // frame after the level-fail routine starts.
    void expect_level_fails_three_seconds_after_death() {
        const double died_at = deaths_.back();
        run(kRobotDeathSeconds - 2 * kFrame);
        EXPECT_FALSE(fail_panel()->active_self()) << "too early, " << now() - died_at << " s";
        EXPECT_FLOAT_EQ(time_scale(), 1.0f);
        const double panel_by = died_at + kRobotDeathSeconds + 2 * kFrame + 1e-6;
        ASSERT_TRUE(
            run_until([&] { return fail_panel()->active_self() || now() > panel_by; }, 1.0));
        EXPECT_TRUE(fail_panel()->active_self()) << "no panel " << now() - died_at << " s after";
        EXPECT_FLOAT_EQ(time_scale(), 0.0f);
        EXPECT_TRUE(Audio::paused());
        EXPECT_FALSE(below_rig("TransformController/Robot/RobotCanvas")->active_self());
    }

    TestAdsProvider& ads_ = ads();  // the game's own
    std::vector<EnemyShot> shots_;
    std::vector<double> deaths_;
    bool was_dead_ = false;
};

TEST_F(SceneOneCombat, AnEnemyInRangeOnLandFiresEveryPointFourSecondsAndEachBulletIsOneHit) {
    start_level();
    // Every enemy's gun plays the level's shared gunshot, although the play area holding it
    // was still off when the enemies started.
    SceneObject* gunshot = below_rig("sounds/gunshot");
    ASSERT_NE(gunshot, nullptr);
    for (SceneObject* enemy : scene().find_all_with_tag("enemy")) {
        // Robots carry their gun as "Cubee", submarines as "Cube".
        SceneObject* gun_object = FindObject::Find(enemy, "Cubee");
        if (gun_object == nullptr) {
            gun_object = FindObject::Find(enemy, "Cube");
        }
        ASSERT_NE(gun_object, nullptr) << enemy->path();
        auto* gun = gun_object->get_component<EnemyHandler>();
        ASSERT_NE(gun, nullptr) << enemy->path();
        EXPECT_EQ(gun->gunsound.get(), gunshot) << enemy->name();
    }

    place_robot(kEastField);
    run(1.5);  // the other enemies stop, bullets fired at the crossing run out
    const double from = now();
    const float full_before = robot_bar()->fill_amount();
    run(4.0);
    const double to = now();

    const std::vector<EnemyShot> shots = shots_from("EnemyRobot 4", from);
    ASSERT_GE(shots.size(), 9u);
    for (std::size_t i = 1; i < shots.size(); ++i) {
        EXPECT_NEAR(shots[i].fired_at - shots[i - 1].fired_at, kEnemyFirePeriod, kFrame + 1e-4)
            << "shot " << i;
    }
    EXPECT_EQ(shots_since(from), static_cast<int>(shots.size()))
        << "only the enemy within 40 units fires";

    // Every bullet that had time to arrive reached the Robot, and each took one hit.
    int arrived = 0;
    for (const EnemyShot& s : shots) {
        if (s.fired_at < to - 0.6) {
            EXPECT_TRUE(s.landed()) << "the bullet fired at " << s.fired_at << " missed";
            ++arrived;
        }
    }
    EXPECT_GE(arrived, 8);
    const int landed = landed_between(from, to);
    EXPECT_NEAR(robot_bar()->fill_amount(), full_before - kHit * landed, 1e-4f)
        << landed << " bullets landed";
    EXPECT_FALSE(GameOverManager::dead);
    EXPECT_EQ(errors_in_log(), std::vector<std::string>{});
}

TEST_F(SceneOneCombat, TheEnemyRobotsFallSilentOnceThePlayerIsASharkInTheLake) {
    start_level();
    place_robot(kNorthShore);
    run(1.5);
    const double on_shore = now();
    run(2.0);
    EXPECT_GE(static_cast<int>(shots_from("EnemyRobot 4", on_shore).size()), 4)
        << "on the shore the Robot is within reach";

    place_robot(kInLake);
    run(0.2);
    ASSERT_TRUE(WaterTrigger::activesunbtn);
    ASSERT_TRUE(find(kRobotSharkButton)->active_in_hierarchy()) << "in water the button shows";
    ASSERT_TRUE(click(kRobotSharkButton));
    run(kSwitchSeconds + 0.1);
    EXPECT_EQ(TransformScript::n, 3);
    EXPECT_FALSE(TransformScript::transforming);
    EXPECT_TRUE(below_rig("TransformController/robotShark")->active_self());
    EXPECT_FALSE(robot()->active_self());
    EXPECT_TRUE(WaterTrigger::activesunbtn) << "the Shark is in the lake";

    // The lake's enemy submarines do fire at the Shark: immune, it only counts their shots.
    GameOverManager::ReviveImmunity = true;
    const double as_shark = now();
    run(6.0);
    EXPECT_EQ(shots_since(as_shark, "EnemyRobot"), 0) << "an enemy robot fired at the Shark";
    EXPECT_GT(shots_since(as_shark, "enemySubmarine"), 0) << "the submarines stayed silent";
    EXPECT_FALSE(GameOverManager::dead);
}

TEST_F(SceneOneCombat, EnemyFireKillsTheRobotAndAFinishedVideoRevivesIt) {
    start_level();
    die_under_fire();
    expect_level_fails_three_seconds_after_death();

    // Frozen: no timer runs and no enemy fires while the panel is up.
    const double frozen_at = now();
    const int shots_when_frozen = static_cast<int>(shots_.size());
    run(2.0);
    EXPECT_DOUBLE_EQ(now(), frozen_at);
    EXPECT_EQ(static_cast<int>(shots_.size()), shots_when_frozen);

    ads_.set_outcome(TestAdsOutcome::Finished);
    ASSERT_TRUE(click(kReviveButton));
    EXPECT_EQ(ads_.screen().full_screen, TestAdsScreen::FullScreen::RewardedVideo);
    EXPECT_EQ(ads_.videos_shown(), 1);
    ASSERT_TRUE(run_until([&] { return !fail_panel()->active_self(); }, 7.0))
        << "the video ended without a revive";
    for (Image* bar : every_bar()) {
        EXPECT_FLOAT_EQ(bar->fill_amount(), 1.0f);
    }
    EXPECT_FLOAT_EQ(time_scale(), 1.0f);
    EXPECT_FALSE(Audio::paused());
    EXPECT_FALSE(GameOverManager::dead);
    EXPECT_TRUE(below_rig("TransformController/Robot/RobotCanvas")->active_self());

    // Immune for 5 s while the bullets keep landing: a hit shows for its frame at most.
    const double revived_at = now();
    float lowest = 1.0f;
    run(kImmunitySeconds - 0.1, [&] { lowest = std::min(lowest, robot_bar()->fill_amount()); });
    EXPECT_GE(lowest, 1.0f - kHit - 1e-4f);
    EXPECT_GE(landed_between(revived_at, now()), 3) << "the Robot was not under fire";
    EXPECT_FALSE(GameOverManager::dead);
    EXPECT_EQ(deaths_.size(), 1u);

    // After the immunity the same fire kills it again and the level fails again.
    die_under_fire();
    EXPECT_GT(deaths_.back(), revived_at + kImmunitySeconds);
    expect_level_fails_three_seconds_after_death();
    EXPECT_EQ(errors_in_log(), std::vector<std::string>{});
}

// A water form in level 1's lake: its death stops its gun, hands over to the level-fail
// panel after the form's delay and hides its model; the revive video brings the model back.
struct WaterDeath {
    const char* form;
    const char* button;  // the Robot's transformation button
    double seconds_to_fail;
};

class SceneOneWaterDeath : public SceneOneCombat, public testing::WithParamInterface<WaterDeath> {
  protected:
    // The form's model parts, hidden at death part by part.
    std::vector<SceneObject*> model_parts(SceneObject* form) {
        std::vector<SceneObject*> out;
        for (std::size_t i = 0; i < form->child_count(); ++i) {
            SceneObject* part = form->child(i);
            if (part->name() == "Shark_01" || part->get_component<MeshRenderer>() != nullptr) {
                out.push_back(part);
            }
        }
        return out;
    }
    static bool shown(SceneObject* part) {
        auto* renderer = part->get_component<MeshRenderer>();
        return part->active_self() && (renderer == nullptr || renderer->enabled());
    }
};

TEST_P(SceneOneWaterDeath, DiesAfterItsDelayAndTheReviveBringsItsModelBack) {
    const WaterDeath c = GetParam();
    const bool shark = std::string(c.form) == "robotShark";
    start_level();
    place_robot(kInLake);
    run(0.2);
    ASSERT_TRUE(click(c.button));
    run(kSwitchSeconds + 0.1);
    SceneObject* form = below_rig(std::string("TransformController/") + c.form);
    ASSERT_TRUE(form->active_in_hierarchy());
    const std::vector<SceneObject*> parts = model_parts(form);
    ASSERT_FALSE(parts.empty());
    for (SceneObject* part : parts) {
        EXPECT_TRUE(shown(part)) << part->path();
    }

    // Firing when it dies.
    auto* shark_weapons = SharkMovement::sharkHandler.get();
    auto* sub_weapons = SubmarHandler::subHandler.get();
    ASSERT_NE(shark_weapons, nullptr);
    ASSERT_NE(sub_weapons, nullptr);
    SceneObject* fire = below_rig(std::string("TransformController/") + c.form +
                                  (shark ? "/SharkCanvas/SharkControls/FireButton"
                                         : "/CanvasSub/SubmarineControls/FireButton"));
    ASSERT_NE(fire, nullptr);
    ASSERT_TRUE(scene().system<UiSystem>()->pointer_down(*fire->get_component<Button>()));
    Behaviour* weapons = shark ? static_cast<Behaviour*>(shark_weapons) : sub_weapons;
    ASSERT_TRUE(weapons->is_invoking("fire2")) << "the fire button holds the gun";

    bar_of(c.form)->set_fill_amount(0.0f);
    frame();
    const double died_at = now();
    ASSERT_TRUE(GameOverManager::dead);
    EXPECT_FALSE(weapons->is_invoking("fire2")) << "death stops the gun";
    ASSERT_TRUE(run_until([&] { return fail_panel()->active_self(); }, 3.0));
    EXPECT_NEAR(now() - died_at, c.seconds_to_fail, 3 * kFrame);
    for (SceneObject* part : parts) {
        EXPECT_FALSE(shown(part)) << part->path() << " still shows";
    }

    ads_.set_outcome(TestAdsOutcome::Finished);
    ASSERT_TRUE(click(kReviveButton));
    ASSERT_TRUE(run_until([&] { return !fail_panel()->active_self(); }, 7.0));
    EXPECT_FALSE(GameOverManager::dead);
    EXPECT_TRUE(form->active_in_hierarchy());
    for (SceneObject* part : parts) {
        EXPECT_TRUE(shown(part)) << part->path() << " is not back";
    }
    EXPECT_FALSE(below_rig(std::string("TransformController/") + c.form + "/Cube")
                     ->get_component<MeshRenderer>())
        << "the health volume has no renderer to switch on";
    EXPECT_EQ(errors_in_log(), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Forms, SceneOneWaterDeath,
    testing::Values(WaterDeath{"robotShark", kRobotSharkButton, 1.0},
                    WaterDeath{"submarine",
                               "PlayerRig/level/TransformController/Robot/RobotCanvas/"
                               "SubmarineButton",
                               1.5}),
    [](const auto& info) { return std::string(info.param.form); });

struct UnfinishedVideo {
    TestAdsOutcome outcome;
    int videos_shown;
};

class SceneOneUnfinishedRevive : public SceneOneCombat,
                                 public testing::WithParamInterface<UnfinishedVideo> {};

TEST_P(SceneOneUnfinishedRevive, LeavesTheLevelFailedAndFrozen) {
    start_level();
    die_under_fire();
    expect_level_fails_three_seconds_after_death();
    const double frozen_at = now();

    ads_.set_outcome(GetParam().outcome);
    ASSERT_TRUE(click(kReviveButton));
    run(7.0);  // longer than the video
    EXPECT_EQ(ads_.videos_shown(), GetParam().videos_shown);
    EXPECT_EQ(ads_.screen().full_screen, TestAdsScreen::FullScreen::None);
    EXPECT_TRUE(fail_panel()->active_self());
    EXPECT_FLOAT_EQ(time_scale(), 0.0f);
    EXPECT_DOUBLE_EQ(now(), frozen_at);
    EXPECT_TRUE(Audio::paused());
    EXPECT_TRUE(GameOverManager::dead);
    EXPECT_FALSE(GameOverManager::ReviveImmunity);
    EXPECT_LE(robot_bar()->fill_amount(), 0.0f);
    EXPECT_FALSE(below_rig("TransformController/Robot/RobotCanvas")->active_self());
}

INSTANTIATE_TEST_SUITE_P(Outcomes, SceneOneUnfinishedRevive,
                         testing::Values(UnfinishedVideo{TestAdsOutcome::Skipped, 1},
                                         UnfinishedVideo{TestAdsOutcome::Failed, 1},
                                         UnfinishedVideo{TestAdsOutcome::NotReady, 0}),
                         [](const testing::TestParamInfo<UnfinishedVideo>& info) {
                             return std::string(test_ads_outcome_name(info.param.outcome));
                         });

}  // namespace
}  // namespace triform
