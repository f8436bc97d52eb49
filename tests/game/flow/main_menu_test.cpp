// The menu scene: the privacy notice and its consent across restarts, the level locks, and
// loading a level behind an interstitial in game time.
#include <gtest/gtest.h>

#include <algorithm>

#include <unistd.h>
#include <filesystem>
#include <set>
#include <string>

#include "game/common/names.h"
#include "game/flow/interstitial_ads.h"
#include "game/flow/levels.h"
#include "game/flow/main_menu_script.h"
#include "game/flow/stored_progress.h"
#include "game/flow/unlocksystem.h"
#include "platform/ads/ads_module.h"
#include "platform/app/app_services.h"
#include "platform/content/content_catalog.h"
#include "platform/core/log.h"
#include "platform/render/render_module.h"
#include "platform/store/sqlite_store.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_system.h"
#include "support/game_fixture.h"

namespace triform {
namespace {

// Paths are written from the top of the menu scene, one object name per step. Helpers append to
// them: level 2's lock is the levels path followed by "/2/Lock".
constexpr std::string_view kPrivacyPanel = "MenuCanvas/PrivacyPanel";
constexpr std::string_view kOkButton = "MenuCanvas/PrivacyPanel/Box/OkButton";
constexpr std::string_view kLevels = "MenuCanvas/LevelSelection/Levels";

// The build's menu scene, on whatever store the test gives it.
class HomeScene : public GameFixture {
  protected:
    // Unloads the scene before the base fixture is destroyed, so no menu object outlives what
    // GameFixture provides.
    ~HomeScene() override { engine().unload_scene(); }

    void open_home() {
        // Each call brings up a fresh menu, and the one frame lets its scripts read the store.
        // Tests that change the stored level therefore call this again for each case.
        load_scene("Home");
        step();
    }
    // Presses a button as a touch would, through the scene's input rules.
    void click(std::string_view path) {
        // A failed ASSERT leaves only this helper, not the test that called it: the failure is
        // recorded and the caller carries on.
        SceneObject* object = find(path);
        ASSERT_NE(object, nullptr) << path;
        Button* button = object->get_component<Button>();
        ASSERT_NE(button, nullptr) << path;
        ASSERT_TRUE(scene().system<UiSystem>()->click(*button)) << path << " ignored the press";
        step();
    }
    // A finger down and up at the centre of an element, a frame apart, as a player taps.
    void tap(std::string_view path) {
        SceneObject* object = find(path);
        ASSERT_NE(object, nullptr) << path;
        PixelRect rect;
        ASSERT_TRUE(ui_rect_of(*object, current_screen_size(engine()), rect)) << path;
        // The corner plus half the size gives the middle: an element 200 wide that starts at x 40
        // is touched at x 140. Unlike click(), the touch names no button, so whatever lies there
        // receives it.
        const glm::vec2 centre = rect.min + rect.size * 0.5f;
        input().finger_down(3, centre);
        step();
        input().finger_up(3, centre);
        step();
    }
    SceneObject& lock_of(int level_number) {
        SceneObject* lock =
            find(std::string(kLevels) + "/" + std::to_string(level_number) + "/Lock");
        EXPECT_NE(lock, nullptr) << "level " << level_number;
        return *lock;
    }
};

// One start of the app on a store file: a new engine, the file read anew.
class MenuStart : public HomeScene {
  public:
    explicit MenuStart(const std::filesystem::path& file)
        : file_store_(file.string()), file_scope_(file_store_) {
        // The engine's store service is pointed at the file as well, so code that asks the engine
        // for its store works on the same data.
        engine().set_service<KeyValueStore>(&file_store_);
    }
    // The body of a destructor runs before the members are destroyed, so the menu is gone before
    // the store it was given closes.
    ~MenuStart() override { engine().unload_scene(); }
    // The fixture is created by hand as an ordinary object. TestBody is pure virtual in
    // GoogleTest, so it needs an empty override for that.
    void TestBody() override {}

    using HomeScene::click;
    using HomeScene::find;
    using HomeScene::open_home;
    KeyValueStore& file_store() { return file_store_; }

  private:
    // Members are destroyed in reverse order of declaration, so the scope that refers to this
    // store ends before the store does. Swapping the two lines would break that.
    SqliteStore file_store_;
    ScopedCurrentStore file_scope_;
};

// Two starts of the app are needed within one test, so this is a plain TEST that creates its
// fixtures itself, one after the other.
TEST(MainMenuPrivacy, FreshInstallFreezesBehindTheNoticeAndOkIsRememberedAcrossARestart) {
    // The process id keeps test runs going on at the same time from sharing a file. Any leftover
    // is removed first, as a stored consent would hide the notice.
    const std::filesystem::path file = std::filesystem::path(testing::TempDir()) /
                                       ("triform_menu_" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(file);
    {
        // The block ends the first start before the second begins, so the consent can reach the
        // second engine only through the file.
        MenuStart first(file);
        first.open_home();
        ASSERT_TRUE(first.find(kPrivacyPanel)->active_self());
        EXPECT_EQ(first.engine().time().time_scale, 0.0f) << "frozen behind the notice";
        first.step_seconds(2.0);
        EXPECT_TRUE(first.find(kPrivacyPanel)->active_self()) << "the notice waits for OK";

        first.click(kOkButton);
        EXPECT_FALSE(first.find(kPrivacyPanel)->active_self());
        EXPECT_EQ(first.engine().time().time_scale, 1.0f);
        EXPECT_EQ(first.file_store().get_int(stored_keys::kPrivacyPrefs), 1);
    }
    {
        MenuStart second(file);
        second.open_home();
        EXPECT_FALSE(second.find(kPrivacyPanel)->active_self()) << "consent kept on disk";
        EXPECT_EQ(second.engine().time().time_scale, 1.0f);
    }
    std::filesystem::remove(file);
}

TEST_F(HomeScene, PrivacyLinkRateAndMoreOpenTheirSettingsPages) {
    std::vector<std::string> opened;
    // Returning true reports the page as opened. The list is captured by reference and collects
    // one address per launch, so a button that launched twice would fail the comparison.
    engine().service<AppServices>()->set_url_launcher([&](const std::string& url) {
        opened.push_back(url);
        return true;
    });
    settings().set("privacy_policy", "https://example.com/privacy");
    settings().set("store_page", "https://example.com/store");
    settings().set("more_games_page", "https://example.com/more");
    open_home();
    // Pressed before OK, since the button is part of the notice that OK closes.
    click("MenuCanvas/PrivacyPanel/Box/PolicyButton");
    click(kOkButton);
    click("MenuCanvas/RateButton");
    click("MenuCanvas/MoreGamesButton");
    EXPECT_EQ(opened,
              (std::vector<std::string>{"https://example.com/privacy", "https://example.com/store",
                                        "https://example.com/more"}));
}

// Without a browser each web button still answers: a message on the screen and a log line.
TEST_F(HomeScene, AWebButtonWithoutABrowserSaysSoOnTheScreenAndInTheLog) {
    // Returning false stands for a system without a browser and sends each button down its
    // fallback path.
    engine().service<AppServices>()->set_url_launcher([](const std::string&) { return false; });
    settings().set("privacy_policy", "https://example.com/privacy");
    settings().set("store_page", "https://example.com/store");
    settings().set("more_games_page", "https://example.com/more");
    open_home();
    UiSystem& ui = *scene().system<UiSystem>();
    const std::pair<const char*, const char*> buttons[] = {
        {"MenuCanvas/PrivacyPanel/Box/PolicyButton", "https://example.com/privacy"},
        {"MenuCanvas/RateButton", "https://example.com/store"},
        {"MenuCanvas/MoreGamesButton", "https://example.com/more"},
    };
    for (const auto& [path, url] : buttons) {
        // The first button belongs to the notice, the other two to the menu behind it, so the
        // notice is closed between them.
        if (std::string(path) == "MenuCanvas/RateButton") {
            click(kOkButton);
        }
        // All three buttons show the same text. The previous message has to be gone, or it would
        // satisfy the check for the next button.
        step_seconds(3.0);
        ASSERT_EQ(ui.notice(), "") << "the last message has gone";
        // Cleared before the press, so the line searched for below has to come from this button.
        log::clear_recorded();
        click(path);
        EXPECT_EQ(ui.notice(), "No web browser could be opened") << path;
        std::vector<UiDrawCommand> list;
        // notice() only tells what the UI holds; looking through the draw list shows that the text
        // is really put on the screen.
        ui.build_draw_list(UiScreen(1280, 720), list);
        EXPECT_TRUE(std::any_of(list.begin(), list.end(), [](const UiDrawCommand& c) {
            return c.kind == UiDrawKind::Text && c.text.text == "No web browser could be opened";
        })) << path;
        bool logged = false;
        for (const log::Line& line : log::drain_recorded()) {
            logged = logged || line.text.find(std::string("no web browser could open ") + url) !=
                                   std::string::npos;
        }
        EXPECT_TRUE(logged) << path;
    }
}

TEST_F(HomeScene, LocksFollowTheStoredLevel) {
    struct Case {
        int stored;  // -1: never stored
        int highest_open;
    };
    // The stored value is held between 1 and 9: nothing stored and 0 both leave level 1 open, 3
    // opens up to 3, and 20 opens all nine. The case without a stored value has to come first,
    // because the others write the key.
    for (const Case c :
         {Case{-1, 1}, Case{0, 1}, Case{1, 1}, Case{3, 3}, Case{9, 9}, Case{20, 9}}) {
        SCOPED_TRACE("stored Level " + std::to_string(c.stored));
        if (c.stored >= 0) {
            store().set_int(stored_keys::kLevel, c.stored);
        }
        open_home();
        click("MenuCanvas/PlayButton");  // unfrozen or not, the selection opens
        EXPECT_TRUE(find("MenuCanvas/LevelSelection")->active_self());
        EXPECT_FALSE(lock_of(1).active_self()) << "level 1 is always open";
        for (int n = 2; n <= 9; ++n) {
            EXPECT_EQ(lock_of(n).active_self(), n > c.highest_open) << "level " << n;
        }
        click("MenuCanvas/LevelSelection/BackButton");
        EXPECT_FALSE(find("MenuCanvas/LevelSelection")->active_self());
    }
}

TEST_F(HomeScene, EveryLevelButtonAsksForTheSceneOfItsOwnName) {
    open_home();
    for (int n = 1; n <= 9; ++n) {
        const std::string name = std::to_string(n);
        SceneObject* object = find(std::string(kLevels) + "/" + name);
        ASSERT_NE(object, nullptr) << name;
        Button* button = object->get_component<Button>();
        ASSERT_NE(button, nullptr) << name;
        // Exactly one action per button, so a press cannot ask for two scenes. The wiring is read
        // as data, which covers all nine levels without loading any.
        ASSERT_EQ(button->on_click.size(), 1u) << name;
        EXPECT_EQ(button->on_click[0].component, "MainMenuScript");
        EXPECT_EQ(button->on_click[0].op, "LoadLevel");
        EXPECT_EQ(button->on_click[0].arg, name);
    }
}

TEST_F(HomeScene, PressingALevelButtonShowsLoadingAndLeavesTheMenu) {
    // With consent stored the menu is not frozen. The loading delay counts game time and would
    // never end behind the notice.
    store().set_int(stored_keys::kPrivacyPrefs, 1);
    store().set_int(stored_keys::kLevel, 1);
    open_home();
    click("MenuCanvas/PlayButton");
    click(std::string(kLevels) + "/1");
    EXPECT_TRUE(find("MenuCanvas/Loading")->active_self());
    // 3.9 s stay below the 4 s delay, and the further 0.2 s go past it.
    step_seconds(3.9);
    EXPECT_EQ(engine().service<AppServices>()->active_scene_name(), "Home");
    step_seconds(0.2);
    EXPECT_EQ(engine().service<AppServices>()->active_scene_name(), "1");
}

TEST_F(HomeScene, ATapOnALockOpensNothingUntilTheRewardedUnlockOpensTheLevel) {
    store().set_int(stored_keys::kPrivacyPrefs, 1);
    store().set_int(stored_keys::kLevel, 1);
    open_home();
    click("MenuCanvas/PlayButton");
    const std::string lock = std::string(kLevels) + "/2/Lock";
    // A real touch is used instead of click(), because the lock lies over its level button and the
    // press must not reach the button beneath.
    tap(lock);
    EXPECT_FALSE(find("MenuCanvas/Loading")->active_self());
    // Longer than the 4 s loading delay, so a load that had started without its indicator would be
    // noticed as well.
    step_seconds(4.5);
    EXPECT_EQ(engine().service<AppServices>()->active_scene_name(), "Home");

    // The reward is granted directly, without a video; the lock goes in the frame that follows.
    find("MenuCanvas/LevelSelection")->get_component<unlocksystem>()->RewardUser();
    step();
    EXPECT_FALSE(lock_of(2).active_self());
    tap(std::string(kLevels) + "/2");
    EXPECT_TRUE(find("MenuCanvas/Loading")->active_self());
    step_seconds(4.1);
    EXPECT_EQ(engine().service<AppServices>()->active_scene_name(), "2");
}

TEST_F(HomeScene, LockPassNeverTouchesTheFirstEntry) {
    // With 0 stored, the numbers 1 and 2 both lie above it. The second lock is switched on, while
    // the first keeps the state it was given. Here that state is on, so the pass is shown not to
    // open the first entry either.
    store().set_int(stored_keys::kLevel, 0);
    SceneObject& first_lock = create("first lock");
    SceneObject& second_lock = create("second lock");
    second_lock.set_active(false);
    auto& locks = create("selection").add_component<unlocksystem>();
    locks.level = {levels{ObjectRef(&first_lock), 1}, levels{ObjectRef(&second_lock), 2}};
    start();
    step();
    EXPECT_TRUE(first_lock.active_self());
    EXPECT_TRUE(second_lock.active_self());
}

TEST_F(HomeScene, EachRewardedUnlockOpensTheNextLockedLevelAndSavesIt) {
    struct Case {
        int stored;   // 0: as on a fresh install
        int rewards;  // videos watched in a row
        int expected_level;
    };
    // Level 1 counts as open even with 0 stored, so the first reward gives 2 and the second 3;
    // from 3 stored, two rewards give 5.
    for (const Case c : {Case{0, 1, 2}, Case{0, 2, 3}, Case{3, 1, 4}, Case{3, 2, 5}}) {
        SCOPED_TRACE("stored " + std::to_string(c.stored) + ", rewards " +
                     std::to_string(c.rewards));
        store().set_int(stored_keys::kLevel, c.stored);
        open_home();
        click("MenuCanvas/PlayButton");
        auto* locks = find("MenuCanvas/LevelSelection")->get_component<unlocksystem>();
        ASSERT_NE(locks, nullptr);
        const int saves_before = store().save_count();
        // A frame runs after each reward, so one is applied before the next is granted.
        for (int i = 0; i < c.rewards; ++i) {
            locks->RewardUser();
            step();
            EXPECT_FALSE(locks->a);
        }
        EXPECT_EQ(store().get_int(stored_keys::kLevel), c.expected_level);
        EXPECT_GT(store().save_count(), saves_before);
        EXPECT_FALSE(lock_of(c.expected_level).active_self());
        // Only one level opens per reward: the next one has to remain locked.
        EXPECT_TRUE(lock_of(c.expected_level + 1).active_self());
        // No consent is stored in this test, so the menu begins frozen behind its notice, and the
        // running time seen here comes from the reward.
        EXPECT_EQ(engine().time().time_scale, 1.0f) << "a reward unfreezes the menu";
    }
}

TEST_F(HomeScene, BrokenLevelEntriesAreReportedWithFileAndField) {
    struct Case {
        const char* file;
        const char* expected;
    };
    std::vector<std::string> errors;
    // The build's own catalog reads the broken files, which lie in the test data outside it, so
    // they go through the same loader as real scenes.
    auto catalog = ContentCatalog::open(TRIFORM_CONTENT_DIR, errors);
    ASSERT_NE(catalog, nullptr) << testing::PrintToString(errors);
    for (const Case c : {Case{"bad_level_entries.json", "[1]: levelnum: expected int"},
                         Case{"unknown_level_field.json", "unknown field 'lock'"}}) {
        SCOPED_TRACE(c.file);
        auto broken = engine().make_scene("broken");
        errors.clear();
        EXPECT_FALSE(catalog->build_scene_file(
            *broken, std::filesystem::path(TRIFORM_TEST_DATA_DIR "/game/menu") / c.file, errors));
        const std::string all = testing::PrintToString(errors);
        // A useful message has to name the file, the object and the field; each is looked for on
        // its own, so the wording between them may change.
        EXPECT_NE(all.find(c.file), std::string::npos) << all;
        EXPECT_NE(all.find("Selection"), std::string::npos) << all;
        EXPECT_NE(all.find(c.expected), std::string::npos) << all;
    }
}

// A menu built in code over the small test build, which holds the scenes "2" and "4".
class LevelLoading : public GameFixture {
  protected:
    LevelLoading() {}
    void SetUp() override {
        std::vector<std::string> errors;
        flow_content_ = ContentCatalog::open(TRIFORM_TEST_DATA_DIR "/game/flow", errors);
        ASSERT_TRUE(flow_content_) << testing::PrintToString(errors);
        engine().set_content(flow_content_.get());
        // Without a stored consent the menu would freeze, and the delays measured in these tests
        // would never run out.
        store().set_int(stored_keys::kPrivacyPrefs, 1);
    }
    void TearDown() override { engine().set_time_scale(1.0f); }

    MainMenuScript& build_menu(bool with_ads) {
        auto owned = engine().make_scene("Home");
        Scene& s = *owned;
        auto& menu = s.create_object("MainMenu").add_component<MainMenuScript>();
        SceneObject& loading = s.create_object("Loading");
        loading.set_active(false);
        menu.loadongs = ObjectRef(&loading);
        // The wrapper is left out when asked, so that loading can be tried without any advertising
        // object in the scene.
        if (with_ads) {
            s.create_object(std::string(object_names::kAds)).add_component<InterstitialAds>();
        }
        loading_ = &loading;
        engine().adopt_scene(std::move(owned));
        step();
        return menu;
    }
    std::string active_scene() { return engine().service<AppServices>()->active_scene_name(); }

    SceneObject* loading_ = nullptr;
    TestAdsProvider& ads_ = ads();  // the game's own

  private:
    std::unique_ptr<ContentCatalog> flow_content_;
};

TEST_F(LevelLoading, LevelButtonLoadsItsSceneAfterFourSecondsOfGameTime) {
    // Whatever happens to the interstitial, the scene must load after the same amount of game
    // time; only the number of interstitials shown differs.
    struct Case {
        const char* name;
        bool with_ads;
        double ready_after;  // seconds until the interstitial is loaded
        float time_scale;
        int shown;
    };
    for (const Case c : {Case{"interstitial ready", true, 0.0, 1.0f, 1},
                         Case{"interstitial not loaded yet", true, 60.0, 1.0f, 0},
                         Case{"no interstitial wrapper", false, 0.0, 1.0f, 0},
                         Case{"slowed game time", true, 60.0, 0.5f, 0}}) {
        SCOPED_TRACE(c.name);
        // Set before the menu is built, because the wrapper asks for its interstitial on its first
        // frame. With 60 s to wait, none is ready by the time the button is pressed.
        ads_.set_ready_after(c.ready_after);
        // The provider keeps counting across the cases, so each one looks at the difference.
        const int shown_before = ads_.interstitials_shown();
        MainMenuScript& menu = build_menu(c.with_ads);
        step_seconds(0.5);  // the wrapper asks for its interstitial on its first frame
        engine().set_time_scale(c.time_scale);
        const double pressed_at = engine().time().time;
        menu.LoadLevel("2");  // what the level button "2" asks for
        step();
        EXPECT_TRUE(loading_->active_self()) << "the loading indicator shows at once";
        EXPECT_EQ(ads_.interstitials_shown() - shown_before, c.shown);
        ads_.press_close();
        // Frame by frame until the scene changes (bounded): measured in game time, however
        // the interstitial covered the screen meanwhile.
        double loaded_after = -1.0;
        // At most 60 * 30 = 1800 frames. If the scene never changes, loaded_after stays at -1 and
        // the lower bound below fails instead of the loop running on.
        for (int frame = 0; frame < 60 * 30 && loaded_after < 0.0; ++frame) {
            step();
            if (active_scene() == "2") {
                loaded_after = engine().time().time - pressed_at;
            }
        }
        EXPECT_GE(loaded_after, MainMenuScript::kLoadDelaySeconds);
        // The change falls on a whole frame and may come slightly late, hence the 0.05 s. At half
        // speed the limit is the same, since both times are read from the game clock.
        EXPECT_LE(loaded_after, MainMenuScript::kLoadDelaySeconds + 0.05);
    }
}

TEST_F(LevelLoading, AButtonWhoseSceneIsMissingStaysLockedWhateverTheStoredLevel) {
    // The test build holds the scenes "1", "2", "4" and "5", not "3".
    store().set_int(stored_keys::kLevel, 9);
    // A stored level of 9 would open all four entries by number, so only the missing scene can
    // keep the third one locked.
    auto owned = engine().make_scene("Home");
    Scene& s = *owned;
    auto& selection = s.create_object("Selection").add_component<unlocksystem>();
    std::vector<SceneObject*> locks;
    for (int n = 1; n <= 4; ++n) {
        SceneObject& button = s.create_object(std::to_string(n));
        button.add_component<Button>();
        SceneObject& lock = s.create_object("Lock", &button);
        // All locks start off, so the third has to be switched on by the lock pass and the other
        // three must be left off.
        lock.set_active(false);
        locks.push_back(&lock);
        selection.level.push_back(levels{ObjectRef(&lock), n});
    }
    engine().adopt_scene(std::move(owned));
    step();
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE("level " + std::to_string(n));
        const bool missing = n == 3;
        EXPECT_EQ(locks[n - 1]->active_self(), missing);
        // The lock is a child of its button. The button itself also has to refuse presses, so the
        // missing level does not rely on the lock alone.
        EXPECT_EQ(locks[n - 1]->parent()->get_component<Button>()->interactable, !missing);
    }
}

TEST_F(LevelLoading, FrozenGameHoldsTheLoad) {
    build_menu(true).LoadLevel("2");
    // One frame runs at normal speed, so the load is already under way when time stops.
    step();
    engine().set_time_scale(0.0f);
    // 10 s of stepping exceed the 4 s delay but add no game time. The wait resumes where it stood
    // and ends within the 4.1 s that follow.
    step_seconds(10.0);
    EXPECT_EQ(active_scene(), "Home");
    engine().set_time_scale(1.0f);
    step_seconds(4.1);
    EXPECT_EQ(active_scene(), "2");
}

}  // namespace
}  // namespace triform
