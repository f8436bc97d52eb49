// The level shop as spawned from the build's "Shop" template, inside a small level built in
// code: the robot controller with a zoomed Titan body and its gun models, the HUD coin label
// and the three forms' health bars. Items are tapped through the template's own buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/common/find_object.h"
#include "game/flow/player_death.h"
#include "game/flow/shop.h"
#include "game/player/robot_handler.h"
#include "game/player/transform_script.h"
#include "platform/core/scene.h"
#include "platform/render/render_module.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "support/game_fixture.h"

namespace triform {
namespace {

// Builds a level by hand, spawns the shop into it and drives it through clicks, so a test covers
// the template's button wiring together with the Shop code. The usual order is to fill the store,
// call open_shop, tap an item and then press one of the panel's buttons.
class ShopTest : public GameFixture {
  protected:
    // The level around the shop; the store is filled before calling.
    void open_shop() {
        SceneObject& level = create("level");
        SceneObject& handler_object = create("RobotHandler", &level);
        handler_object.set_active(false);  // only its shop-facing operations are exercised
        handler_ = &handler_object.add_component<RobotHandler>();
        SceneObject& titan = create("Idle", &level);
        // The three bodies are linked by hand because the handler object is inactive and does not
        // get the first frame in which it would look them up.
        handler_->robot = &titan;
        handler_->robot2 = &create("SciFiWarriorHP", &level);
        handler_->robot3 = &create("Robot1", &level);
        handler_->zoomed = true;  // zoom mode shows the stored gun's model
        // Titan is the one body given a gun holder, so shown_gun reads Titan's models even after
        // another robot has been selected.
        SceneObject& holder = create("GunHolder", &titan);
        for (const char* gun : {"Assault Rifle", "Heavy Gun", "Rail Gun", "Plasma Gun"}) {
            create(gun, &holder);
        }
        // The inner create runs first, so the canvas exists before the counter is hung under it.
        // The tests read the balance shown outside the shop from this label.
        SceneObject& counter = create("CoinCounter (1)", &create("MainCanvas", &level));
        hud_coins_ = &create("Label", &counter).add_component<Text>();

        // The order of the three pushes fixes the indices used by the health test: 0 is Robot, 1
        // is SharkBody and 2 is SubBody.
        bars_.push_back(add_form_health(create("Robot")));
        SceneObject& switcher = create("TransformController");
        // With the switcher inactive, the two bodies under it are inactive in the hierarchy as
        // well. The shop still has to reach their bars.
        switcher.set_active(false);
        auto& forms = switcher.add_component<TransformScript>();
        forms.sh = &create("SharkBody", &switcher);
        forms.sub = &create("SubBody", &switcher);
        bars_.push_back(add_form_health(*forms.sh));
        bars_.push_back(add_form_health(*forms.sub));

        // The level runs one frame before the shop is spawned, and the shop then gets a frame of
        // its own at the end. By the end of that frame the first-run keys are written and the coin
        // labels filled, so tests can check them straight after open_shop.
        start();
        step();
        // glm::quat takes w first, so 1, 0, 0, 0 means no rotation.
        shop_object_ = scene().spawn("Shop", {0.0f, -3000.0f, 0.0f}, glm::quat(1, 0, 0, 0)).get();
        // A gtest ASSERT returns from the function it stands in, so open_shop has to stay void.
        ASSERT_NE(shop_object_, nullptr);
        shop_ = shop_object_->get_component<Shop>();
        ASSERT_NE(shop_, nullptr);
        step();
    }

    // Gives a form a Cube child with a PlayerDeath whose healthbar points at an object carrying an
    // Image. That Image is returned so a test can set the fill beforehand and read it back after a
    // purchase.
    Image* add_form_health(SceneObject& form) {
        SceneObject& cube = create("Cube", &form);
        cube.set_active(false);  // the bars are what the shop touches
        auto& death = cube.add_component<PlayerDeath>();
        SceneObject& bar = create("Bar", &cube);
        death.healthbar = &bar;
        return &bar.add_component<Image>();
    }

    // Searches below the spawned shop, so a level object of the same name is not picked up.
    // Callers have to allow for null.
    SceneObject* part(std::string_view name) { return FindObject::Find(shop_object_, name); }
    // Reads the object's own active flag, not that of its parents, so a part under a hidden parent
    // can still count as shown. A part that is not found counts as not shown.
    bool shown(std::string_view name) {
        SceneObject* o = part(name);
        return o != nullptr && o->active_self();
    }
    // Fires the Click event on the Button component itself; no pointer position is involved.
    void click(std::string_view button_object) {
        SceneObject* o = part(button_object);
        ASSERT_NE(o, nullptr) << button_object;
        o->get_component<Button>()->fire(ButtonEvent::Click);
    }
    // Item buttons are named after the item plus " Button", so "Rail Gun" is tapped through "Rail
    // Gun Button".
    void tap(const std::string& item) { click(item + " Button"); }
    void confirm() { click("BuyButton"); }
    // The search for "Text" starts at the panel, since that name alone could match a label
    // elsewhere in the shop.
    std::string panel_text() {
        return FindObject::Find(part("BuyPanel"), "Text")->get_component<Text>()->text;
    }
    // Joins the names of the active gun models. One visible gun gives its plain name, none gives
    // an empty string, and two give a run-together name such as "Rail GunPlasma Gun" that fails an
    // equality check.
    std::string shown_gun() {
        std::string gun;
        SceneObject* holder = FindObject::Find(handler_->robot.get(), "GunHolder");
        for (std::size_t i = 0; i < holder->child_count(); ++i) {
            if (holder->child(i)->active_self()) {
                gun += holder->child(i)->name();
            }
        }
        return gun;
    }

    RobotHandler* handler_ = nullptr;
    Text* hud_coins_ = nullptr;
    std::vector<Image*> bars_;
    SceneObject* shop_object_ = nullptr;
    Shop* shop_ = nullptr;
};

// Nothing is stored beforehand, so the shop has to write the starting robot, gun and NotFirstTime
// itself. The missing Coins key shows as "0" both in the HUD and in the shop.
TEST_F(ShopTest, FreshInstallWritesTheStartingRobotAndGunOnTheFirstFrame) {
    open_shop();
    EXPECT_EQ(store().get_string("curRobot"), "Titan");
    EXPECT_EQ(store().get_string("curGun"), "Assault Rifle");
    EXPECT_EQ(store().get_int("NotFirstTime"), 1);
    EXPECT_TRUE(shop_->robot->active_self());
    EXPECT_FALSE(shop_->robot2->active_self());
    EXPECT_FALSE(shop_->robot3->active_self());
    EXPECT_EQ(shown_gun(), "Assault Rifle");  // the robot controller was told
    EXPECT_EQ(hud_coins_->text, "0");
    EXPECT_EQ(shop_->CoinDisplay1->text, "0");
    // One entry per add_form_health call in open_shop, including the two forms under the inactive
    // switcher.
    EXPECT_EQ(shop_->playerDeathScripts.size(), 3u);
    EXPECT_EQ(shop_->object().tag(), "Shop");
}

// With NotFirstTime stored as 1, the starting values must not overwrite the selection. Destroyer
// and Plasma Gun differ from the defaults, so an overwrite would show.
TEST_F(ShopTest, LaterRunsKeepTheStoredSelection) {
    store().set_int("NotFirstTime", 1);
    store().set_string("curRobot", "Destroyer");
    store().set_string("curGun", "Plasma Gun");
    store().set_int("Coins", 4321);
    open_shop();
    EXPECT_EQ(store().get_string("curRobot"), "Destroyer");
    EXPECT_EQ(store().get_string("curGun"), "Plasma Gun");
    EXPECT_TRUE(shop_->robot3->active_self());
    EXPECT_FALSE(shop_->robot->active_self());
    EXPECT_EQ(shop_->coins, 4321);
    EXPECT_EQ(hud_coins_->text, "4321");
}

struct Purchase {
    const char* item;
    // The price is this amount less balance_after: Heavy Gun goes from 2000 to 1500 and so costs
    // 500.
    int coins;
    int balance_after;
    const char* owned_key;    // flag set by the purchase
    const char* current_key;  // "curGun"/"curRobot" set to the item, or null
};

// Adds GetParam to the shop fixture, so the table rows run through the same open_shop and click
// helpers as the plain tests.
class ShopPurchaseTest : public ShopTest, public testing::WithParamInterface<Purchase> {};

TEST_P(ShopPurchaseTest, PaysDeliversSavesAndClosesThePanel) {
    const Purchase& p = GetParam();
    store().set_int("Coins", p.coins);
    open_shop();
    // Counted after the shop has opened, so a save made while opening is not credited to the
    // purchase.
    const int saves_before = store().save_count();
    tap(p.item);
    tap(p.item);  // a second tap must not leave two purchases on the confirm button
    EXPECT_TRUE(shown("BuyPanel"));
    confirm();
    // Heavy Gun shows a doubled purchase most clearly: one leaves 2000 - 500 = 1500, while two
    // would leave 1000.
    EXPECT_EQ(shop_->coins, p.balance_after);
    EXPECT_EQ(store().get_int("Coins"), p.balance_after);
    EXPECT_GT(store().save_count(), saves_before);
    EXPECT_EQ(store().get_int(p.owned_key), 1);
    if (p.current_key != nullptr) {
        EXPECT_EQ(store().get_string(p.current_key), p.item);
    }
    EXPECT_FALSE(shown("BuyPanel"));
    EXPECT_TRUE(shown("AllButtons"));
    EXPECT_TRUE(shown("Robots"));
    // The stored balance is checked right after the click, but the HUD label only after one more
    // frame.
    step();
    EXPECT_EQ(hud_coins_->text, std::to_string(p.balance_after));
}

// Health Regen differs from the other rows: its flag "HealthRegen" is spelt without the space of
// the item name, and buying it sets no current selection.
INSTANTIATE_TEST_SUITE_P(Items, ShopPurchaseTest,
                         testing::Values(Purchase{"Rail Gun", 1000, 0, "Rail Gun", "curGun"},
                                         Purchase{"Heavy Gun", 2000, 1500, "Heavy Gun", "curGun"},
                                         Purchase{"Plasma Gun", 5000, 0, "Plasma Gun", "curGun"},
                                         Purchase{"Defender", 1500, 500, "Defender", "curRobot"},
                                         Purchase{"Destroyer", 3000, 0, "Destroyer", "curRobot"},
                                         Purchase{"Health Regen", 1000, 0, "HealthRegen", nullptr}),
                         [](const testing::TestParamInfo<Purchase>& info) {
                             // gtest accepts only letters, digits and underscores in a parameter
                             // name, so "Rail Gun" becomes "RailGun".
                             std::string name = info.param.item;
                             std::erase(name, ' ');
                             return name;
                         });

// 2000 coins pay for exactly two purchases of 1000, the gun first and then the robot, which leaves
// 0. The second purchase also shows that the panel can be used again after closing.
TEST_F(ShopTest, BoughtGunIsEquippedAndBoughtRobotShown) {
    store().set_int("Coins", 2000);
    open_shop();
    tap("Rail Gun");
    confirm();
    EXPECT_EQ(shown_gun(), "Rail Gun");
    tap("Defender");
    confirm();
    EXPECT_EQ(shop_->coins, 0);
    EXPECT_TRUE(shop_->robot2->active_self());
    EXPECT_FALSE(shop_->robot->active_self());
    EXPECT_TRUE(handler_->robot2->active_self());  // ActivateCurRobot followed the store
    EXPECT_FALSE(handler_->robot->active_self());
}

// 999 is one below the price of 1000, so this pins the lower side of the balance check; the Rail
// Gun row of the purchase table, with exactly 1000, pins the other side.
TEST_F(ShopTest, ABalanceOneShortIsRefusedAndChangesNoKey) {
    store().set_int("Coins", 999);
    open_shop();
    const int saves_before = store().save_count();
    tap("Rail Gun");
    EXPECT_EQ(panel_text(), "Would you like to buy Rail Gun for 1000 Coins?");
    confirm();
    EXPECT_EQ(panel_text(), "Sorry, you do not have enough coins to buy this!");
    EXPECT_EQ(store().get_int("Coins"), 999);
    EXPECT_EQ(shop_->coins, 999);
    // has_key is asked instead of get_int because a flag written as 0 would also count as a
    // change.
    EXPECT_FALSE(store().has_key("Rail Gun"));
    EXPECT_EQ(store().get_string("curGun"), "Assault Rifle");
    EXPECT_EQ(store().save_count(), saves_before);
    EXPECT_EQ(shown_gun(), "Assault Rifle");
    EXPECT_TRUE(shown("BuyPanel"));
    EXPECT_TRUE(shown("Buttons"));  // still asking
    EXPECT_FALSE(shown("OkButton"));
}

// The first purchase leaves 2500 - 1000 = 1500, which would pay for another. The second refusal
// therefore comes from the owned flag and not from the balance.
TEST_F(ShopTest, HealthRegenIsRefusedTheSecondTimeBeforeAnyCoinIsTaken) {
    store().set_int("Coins", 2500);
    open_shop();
    tap("Health Regen");
    confirm();
    ASSERT_EQ(store().get_int("HealthRegen"), 1);
    ASSERT_EQ(shop_->coins, 1500);
    tap("Health Regen");
    EXPECT_TRUE(shown("Buttons"));  // always offered
    confirm();
    EXPECT_EQ(panel_text(), "You already have this item.");
    EXPECT_EQ(shop_->coins, 1500);
    EXPECT_EQ(store().get_int("Coins"), 1500);
    EXPECT_FALSE(shown("Buttons"));
    EXPECT_TRUE(shown("OkButton"));
    // The flag lives under "HealthRegen"; nothing may be written under the item's display name.
    EXPECT_FALSE(store().has_key("Health Regen"));
}

// One quarter is added to each bar: 0.9 + 0.25 stops at 1.0, 0.5 becomes 0.75 and 0 becomes 0.25.
// The coins go from 125 to 100 and then to 0, one coin per point of health.
TEST_F(ShopTest, HealthItemsRaiseEveryFormsBarWithinTheClamp) {
    store().set_int("Coins", 125);
    open_shop();
    bars_[0]->set_fill_amount(0.9f);
    bars_[1]->set_fill_amount(0.5f);
    bars_[2]->set_fill_amount(0.0f);
    tap("Health +25");
    confirm();
    EXPECT_FLOAT_EQ(bars_[0]->fill_amount(), 1.0f);
    EXPECT_FLOAT_EQ(bars_[1]->fill_amount(), 0.75f);
    EXPECT_FLOAT_EQ(bars_[2]->fill_amount(), 0.25f);
    EXPECT_EQ(store().get_int("Coins"), 100);
    tap("Health +100");
    confirm();
    // The second item adds a whole bar, so even the form at 0.25 ends at exactly 1.0.
    for (Image* bar : bars_) {
        EXPECT_FLOAT_EQ(bar->fill_amount(), 1.0f);
    }
    EXPECT_EQ(store().get_int("Coins"), 0);
}

struct Selection {
    const char* item;
    const char* owned_flag;  // stored beforehand, or null for the starting items
    const char* current_key;
};

// Runs the selection rows on the same shop fixture as the purchase rows.
class ShopSelectionTest : public ShopTest, public testing::WithParamInterface<Selection> {};

// The stored Defender and Heavy Gun appear in none of the rows, so a matching current key proves
// that the tap changed it. With 10000 coins each item could be paid for, so an unwanted charge
// would show in the balance.
TEST_P(ShopSelectionTest, OwnedItemsAreSelectedWithOnlyTheOkButton) {
    const Selection& s = GetParam();
    store().set_int("NotFirstTime", 1);
    store().set_string("curRobot", "Defender");
    store().set_string("curGun", "Heavy Gun");
    store().set_int("Coins", 10000);
    // Titan and Assault Rifle run without a flag and must still be selectable; the tap then writes
    // their flag as 1.
    if (s.owned_flag != nullptr) {
        store().set_int(s.owned_flag, 1);
    }
    open_shop();
    tap(s.item);
    EXPECT_EQ(panel_text(), std::string(s.item) + " has been selected!");
    EXPECT_TRUE(shown("BuyPanel"));
    EXPECT_TRUE(shown("OkButton"));
    EXPECT_FALSE(shown("Buttons"));
    EXPECT_EQ(store().get_string(s.current_key), s.item);
    EXPECT_EQ(store().get_int(s.item), 1);  // selecting marks it owned
    EXPECT_EQ(shop_->coins, 10000);
    click("OkButton");
    EXPECT_FALSE(shown("BuyPanel"));
}

INSTANTIATE_TEST_SUITE_P(Items, ShopSelectionTest,
                         testing::Values(Selection{"Titan", nullptr, "curRobot"},
                                         Selection{"Assault Rifle", nullptr, "curGun"},
                                         Selection{"Plasma Gun", "Plasma Gun", "curGun"},
                                         Selection{"Destroyer", "Destroyer", "curRobot"}),
                         [](const testing::TestParamInfo<Selection>& info) {
                             std::string name = info.param.item;
                             std::erase(name, ' ');
                             return name;
                         });

// Starts from Defender so that the switch back to Titan is visible in the shop's preview and on
// the robot controller. The stored Rail Gun has to survive the change of robot.
TEST_F(ShopTest, SelectingTitanAgainShowsItsPreviewAndGun) {
    store().set_int("NotFirstTime", 1);
    store().set_string("curRobot", "Defender");
    store().set_string("curGun", "Rail Gun");
    open_shop();
    ASSERT_TRUE(shop_->robot2->active_self());
    tap("Titan");
    EXPECT_EQ(store().get_string("curRobot"), "Titan");
    click("OkButton");
    EXPECT_TRUE(shop_->robot->active_self());
    EXPECT_FALSE(shop_->robot2->active_self());
    EXPECT_TRUE(handler_->robot->active_self());
    EXPECT_EQ(shown_gun(), "Rail Gun");
}

// 10 coins are far below the price of 500, yet the item is still offered: the balance is checked
// on confirming, not on tapping.
TEST_F(ShopTest, UnownedItemsAreOfferedWithTheirDisplay) {
    store().set_int("Coins", 10);
    open_shop();
    tap("Heavy Gun");
    EXPECT_EQ(panel_text(), "Would you like to buy Heavy Gun for 500 Coins?");
    EXPECT_TRUE(shown("Buttons"));
    EXPECT_FALSE(shown("OkButton"));
    EXPECT_FALSE(shown("AllButtons"));
    EXPECT_FALSE(shown("Robots"));
    EXPECT_TRUE(shown("Heavy Gun Display"));  // the name merely contains the item
    EXPECT_FALSE(shown("Rail Gun Display"));
    // Cancelling puts the item list back, hides the item's display and leaves the coins alone.
    click("CancelButton");
    EXPECT_FALSE(shown("BuyPanel"));
    EXPECT_FALSE(shown("Heavy Gun Display"));
    EXPECT_TRUE(shown("AllButtons"));
    EXPECT_EQ(store().get_int("Coins"), 10);
}

TEST_F(ShopTest, TheCoinsItemAsksForAVideoAndTakesNothing) {
    store().set_int("Coins", 50);
    open_shop();
    tap("100 Coins");
    EXPECT_EQ(panel_text(), "Would you like to watch a video for 100 coins?");
    confirm();  // no "OrvanAd" in this level: nothing happens
    EXPECT_EQ(store().get_int("Coins"), 50);
    EXPECT_TRUE(shown("BuyPanel"));
}

TEST_F(ShopTest, DisablingTheShopSavesTheStore) {
    open_shop();
    tap("Titan");  // a selection is written but not saved
    // Guards the check below: without a pending write, a save on disabling would prove little.
    ASSERT_TRUE(store().has_pending());
    const int saves_before = store().save_count();
    shop_->set_enabled(false);
    EXPECT_EQ(store().save_count(), saves_before + 1);
    EXPECT_FALSE(store().has_pending());
}

// After unloading, only the store is read, because shop_ and shop_object_ point into the scene
// that has gone.
TEST_F(ShopTest, UnloadingTheLevelSavesTheStore) {
    open_shop();
    tap("Titan");
    const int saves_before = store().save_count();
    engine().unload_scene();
    EXPECT_EQ(store().save_count(), saves_before + 1);
}

TEST_F(ShopTest, TheShopUiIsAScreenCanvasAboveTheHud) {
    open_shop();
    SceneObject* holder = part("Holder");
    ASSERT_NE(holder, nullptr);
    // The shop's UI starts hidden, and the lookup above has to find it while it is inactive.
    EXPECT_FALSE(holder->active_self());
    Canvas* canvas = holder->get_component<Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_GT(canvas->sort_order, 10);
}

}  // namespace
}  // namespace triform
