/*
 * Runs the in-level shop as a two-step exchange: a tap on an item records its name and price label
 * and opens the panel, and a later confirm reads those same two strings to charge and deliver.
 * Robots and guns already owned skip the purchase and are selected at once. Ownership flags, the
 * current robot and gun, and the balance live in the store, while the coin member mirrors the
 * balance and feeds both labels each frame. Health items act on the list of health behaviours
 * gathered in the first frame.
 */
#include "game/flow/shop.h"

#include <array>
#include <charconv>
#include <optional>
#include <string>

#include "game/common/find_object.h"
#include "game/common/names.h"
#include "game/flow/general.h"
#include "game/flow/rewarded_video_ads.h"
#include "game/flow/stored_progress.h"
#include "game/player/robot_handler.h"
#include "game/player/transform_script.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/store/current_store.h"
#include "platform/ui/image.h"

namespace triform {

void Shop::reflect(TypeBuilder<Shop>& t) {
    t.field("DisplayItems", &Shop::DisplayItems)
        .field("robot", &Shop::robot)
        .field("robot2", &Shop::robot2)
        .field("robot3", &Shop::robot3)
        .field("coins", &Shop::coins)
        .field("CoinDisplay1", &Shop::CoinDisplay1)
        .field("CoinDisplay2", &Shop::CoinDisplay2)
        .field("BuyPanel", &Shop::BuyPanel)
        .field("BuyButton", &Shop::BuyButton)
        .field("Buttons", &Shop::Buttons)
        .field("OkButton", &Shop::OkButton)
        .field("cost", &Shop::cost)
        .field("curItem", &Shop::curItem)
        .field("playerDeathScripts", &Shop::playerDeathScripts)
        .field("coinsound", &Shop::coinsound)
        .op("ActivateBuyPanel", &Shop::ActivateBuyPanel)
        .op("Buy", &Shop::Buy)
        .op("DisableBuyPannel", &Shop::DisableBuyPannel)
        .op("DisableShop", &Shop::DisableShop)
        .op("SetCost", &Shop::SetCost);
}

namespace {

using objects::set_active;

// Item names are compared exactly, so the text a button passes in must match these in case and
// spacing.
constexpr std::string_view kCoinsItem = "100 Coins";
constexpr std::string_view kHealthRegenItem = "Health Regen";
constexpr std::string_view kHealthQuarterItem = "Health +25";
constexpr std::string_view kHealthFullItem = "Health +100";
constexpr std::string_view kAllButtons = "AllButtons";
constexpr std::string_view kRobots = "Robots";
constexpr std::string_view kDisplayItems = "DisplayItems";
constexpr std::string_view kPanelText = "Text";
constexpr std::string_view kBodyTrigger = "Cube";
constexpr std::string_view kCoinsSuffix = " Coins";
constexpr float kQuarterHealth = 0.25f;

struct PriceLabel {
    std::string_view item;
    std::string_view label;
};
// Each label is used twice: shown in the question and parsed by price_of for the charge. It must
// therefore stay a plain number followed by the coin suffix. The starting robot, the starting gun
// and the coin item have no entry because they are not paid for in coins.
constexpr std::array<PriceLabel, 8> kPriceLabels{{
    {stored_keys::kHeavyGun, "500 Coins"},
    {stored_keys::kRailGun, "1000 Coins"},
    {stored_keys::kPlasmaGun, "5000 Coins"},
    {stored_keys::kDefender, "1000 Coins"},
    {stored_keys::kDestroyer, "3000 Coins"},
    {kHealthRegenItem, "1000 Coins"},
    {kHealthQuarterItem, "25 Coins"},
    {kHealthFullItem, "100 Coins"},
}};

constexpr std::array<std::string_view, 3> kRobotItems{stored_keys::kTitan, stored_keys::kDefender,
                                                      stored_keys::kDestroyer};
constexpr std::array<std::string_view, 4> kGunItems{stored_keys::kAssaultRifle,
                                                    stored_keys::kHeavyGun, stored_keys::kRailGun,
                                                    stored_keys::kPlasmaGun};

template <std::size_t N>
bool is_one_of(std::string_view item, const std::array<std::string_view, N>& names) {
    for (std::string_view name : names) {
        if (item == name) {
            return true;
        }
    }
    return false;
}

bool is_robot(std::string_view item) {
    return is_one_of(item, kRobotItems);
}
bool is_gun(std::string_view item) {
    return is_one_of(item, kGunItems);
}
// The starting gun is left out because is_owned counts it as owned from the beginning, so it is
// selected and not delivered. is_paid_robot does the same for the starting robot.
bool is_paid_gun(std::string_view item) {
    return is_gun(item) && item != stored_keys::kAssaultRifle;
}
bool is_paid_robot(std::string_view item) {
    return is_robot(item) && item != stored_keys::kTitan;
}

// The starting robot and gun are owned whatever their flags say.
bool is_owned(std::string_view item) {
    return item == stored_keys::kAssaultRifle || item == stored_keys::kTitan ||
           StoredBool::GetBool(item);
}

// "3000 Coins" costs 3000: the label without " Coins", as a decimal integer.
std::optional<int> price_of(std::string_view label) {
    std::string number(label);
    if (const auto at = number.find(kCoinsSuffix); at != std::string::npos) {
        number.erase(at, kCoinsSuffix.size());
    }
    int price = 0;
    const char* end = number.data() + number.size();
    const auto [last, error] = std::from_chars(number.data(), end, price);
    // The whole remainder has to be a number: "25 Coins" leaves "25" and gives 25, while an empty
    // label, "12x" or a value too large for an int gives no price.
    if (error != std::errc{} || last != end || price < 0) {
        return std::nullopt;
    }
    return price;
}

// The bar image on the health behaviour's bar object or below it.
Image* health_bar_of(const PlayerDeath& death) {
    SceneObject* bar = death.healthbar.get();
    if (bar == nullptr) {
        return nullptr;
    }
    if (Image* own = bar->get_component<Image>()) {
        return own;
    }
    return bar->get_component_in_children<Image>(true);
}

}  // namespace

void Shop::on_first_frame() {
    KeyValueStore& store = current_store();
    // The defaults are stored before the preview and the handler calls below, because the preview
    // reads the current robot from the store. Setting the flag keeps later starts from overwriting
    // the player's own choice.
    if (!StoredBool::GetBool(stored_keys::kNotFirstTime)) {
        store.set_string(stored_keys::kCurrentRobot, stored_keys::kTitan);
        store.set_string(stored_keys::kCurrentGun, stored_keys::kAssaultRifle);
        StoredBool::SetBool(stored_keys::kNotFirstTime, true);
    }
    show_preview(store.get_string(stored_keys::kCurrentRobot));
    if (RobotHandler* handler = robot_handler()) {
        handler->ActivateCurRobot();
        handler->ActivateCurGun();
    }
    // The balance is read from the store only here. Later changes have to reach both this member
    // and the store, as Buy does, or the two drift apart.
    coins = store.get_int(stored_keys::kCoins, 0);

    // Cleared first, so a failed lookup leaves an empty reference that the check below reports and
    // on_frame skips.
    CoinDisplay2 = nullptr;
    if (SceneObject* canvas = FindObject::FindInScene(scene(), object_names::kMainCanvas)) {
        if (SceneObject* counter = FindObject::Find(canvas, object_names::kCoinCounter)) {
            CoinDisplay2 = counter->get_component_in_children<Text>(true);
        }
    }
    if (!CoinDisplay2) {
        log::error("Shop: no coin label under \"{}\" of \"{}\"", object_names::kCoinCounter,
                   object_names::kMainCanvas);
    }
    collect_health_bars();
}

void Shop::collect_health_bars() {
    // Appends the health behaviour found on the trigger object below a form's body. A form without
    // one is logged and left out, so the other forms still receive health items.
    auto append_from = [this](const SceneObject* body, std::string_view body_name) {
        SceneObject* trigger = FindObject::Find(body, kBodyTrigger);
        PlayerDeath* death = trigger != nullptr ? trigger->get_component<PlayerDeath>() : nullptr;
        if (death == nullptr) {
            log::error("Shop: no PlayerDeath on \"{}\" below \"{}\"", kBodyTrigger, body_name);
            return;
        }
        playerDeathScripts.emplace_back(death);
    };
    append_from(FindObject::FindInScene(scene(), object_names::kRobotForm),
                object_names::kRobotForm);
    // The other two forms are reached through the transform controller's references, not by name.
    // Without the controller only the robot form is in the list.
    SceneObject* controller = FindObject::FindInScene(scene(), object_names::kTransformController);
    TransformScript* forms =
        controller != nullptr ? controller->get_component<TransformScript>() : nullptr;
    if (forms == nullptr) {
        log::error("Shop: no TransformScript on \"{}\"", object_names::kTransformController);
        return;
    }
    append_from(forms->sh.get(), "sh");
    append_from(forms->sub.get(), "sub");
}

void Shop::on_frame() {
    // Both labels are rewritten each frame, so code that changes coins needs no extra call to
    // refresh them.
    const std::string shown = std::to_string(coins);
    if (Text* label = CoinDisplay1.get()) {
        label->text = shown;
    }
    if (Text* label = CoinDisplay2.get()) {
        label->text = shown;
    }
}

void Shop::on_disabled() {
    // select_owned and deliver change the store without saving, so this writes out what they have
    // set.
    if (!current_store().save()) {
        log::error("Shop: saving the store failed; progress stays pending");
    }
}

void Shop::SetCost(std::string item) {
    for (const PriceLabel& price : kPriceLabels) {
        if (price.item == item) {
            cost = std::string(price.label);
            return;
        }
    }
}

void Shop::ActivateBuyPanel(std::string item) {
    SetCost(item);
    curItem = item;
    set_active(Buttons, true);
    set_active(OkButton, false);
    // Both groups stay hidden while the panel is up; DisableBuyPannel shows them again.
    set_active(FindObject::Find(&object(), kAllButtons), false);
    set_active(FindObject::Find(&object(), kRobots), false);

    if (SceneObject* display = DisplayItems.get()) {
        for (std::size_t i = 0; i < display->child_count(); ++i) {
            if (SceneObject* child = display->child(i)) {
                // A substring test: tapping "Health +25" shows a child whose name contains that
                // text and hides one named for "Health +100". An empty item would match every
                // child.
                child->set_active(child->name().find(item) != std::string::npos);
            }
        }
    }

    // The coin item has no price label, so cost may still hold that of the item tapped before.
    // This question leaves cost out, and Buy branches off before parsing it.
    if (item == kCoinsItem) {
        set_panel_text("Would you like to watch a video for 100 coins?");
    } else {
        set_panel_text("Would you like to buy " + item + " for " + cost + "?");
    }

    // Only robots and guns can be selected, so health items go on to the offer. For an owned item,
    // select_owned replaces the question set just above.
    if ((is_robot(item) || is_gun(item)) && is_owned(item)) {
        select_owned(item);
        return;
    }
    set_active(BuyPanel, true);
    bind_buy_button();
}

void Shop::select_owned(const std::string& item) {
    set_panel_text(item + " has been selected!");
    show_ok_only();
    set_active(BuyPanel, true);

    KeyValueStore& store = current_store();
    // This also records the starting robot and gun, which count as owned even while their flags
    // are unset.
    StoredBool::SetBool(item, true);
    RobotHandler* handler = robot_handler();
    if (is_robot(item)) {
        // The handler calls take no name, so the choice is stored before they run.
        store.set_string(stored_keys::kCurrentRobot, item);
        if (handler != nullptr) {
            handler->ActivateCurRobot();
            handler->ActivateCurGun();
        }
        show_preview(item);
    } else {
        store.set_string(stored_keys::kCurrentGun, item);
        if (handler != nullptr) {
            handler->ActivateCurGun();
        }
    }
}

void Shop::bind_buy_button() {
    Button* button = BuyButton ? BuyButton->get_component<Button>() : nullptr;
    if (button == nullptr) {
        log::error("Shop: BuyButton carries no Button");
        return;
    }
    button->on_click.clear();
    // Binding runs each time an offer opens, so the earlier listener is removed to keep one tap
    // from buying twice. The button is remembered apart from BuyButton, so the listener is taken
    // off the button it was added to even if BuyButton now refers to another object.
    if (Button* previous = bound_buy_button_.get()) {
        previous->remove_click_listener(buy_listener_);
    }
    // The listener may outlive the shop (the button is its own component): go through a
    // checked reference.
    Ref<Shop> self(this);
    buy_listener_ = button->add_click_listener([self] {
        if (Shop* shop = self.get()) {
            shop->Buy();
        }
    });
    bound_buy_button_ = button;
}

// All refusals come before any coin is taken and leave the store untouched. Past them, the balance
// is lowered and saved first, and the item is handed over last.
void Shop::Buy() {
    if (curItem == kCoinsItem) {
        SceneObject* ads = FindObject::FindInScene(scene(), object_names::kAds);
        RewardedVideoAds* rewarded =
            ads != nullptr ? ads->get_component<RewardedVideoAds>() : nullptr;
        if (rewarded == nullptr) {
            log::error("Shop: no RewardedVideoAds on \"{}\"", object_names::kAds);
            return;
        }
        // False asks for the coin reward instead of a revival. Nothing is credited here, since
        // payment depends on how the video ends.
        rewarded->ShowRewardAd(false);
        return;
    }

    // The charge comes from cost and the goods from curItem, so the two must describe the same
    // item. ActivateBuyPanel sets both from one tap; SetCost on its own changes only the price.
    const std::optional<int> price = price_of(cost);
    if (!price) {
        // Only priced items are ever offered; a broken label must not hand anything out.
        log::error("Shop: \"{}\" has no price (label \"{}\")", curItem, cost);
        return;
    }
    // Of the health items, only this one is bought once; the others can be bought again. Testing
    // it before the balance means an owner short of coins is told about the ownership and not
    // about the coins.
    if (curItem == kHealthRegenItem && StoredBool::GetBool(stored_keys::kHealthRegen)) {
        set_panel_text("You already have this item.");
        show_ok_only();
        return;
    }
    // A balance equal to the price is enough: 1000 coins pay for a "1000 Coins" item and leave 0.
    // As price_of rejects negative prices, the subtraction below cannot take the balance under
    // zero.
    if (coins < *price) {
        set_panel_text("Sorry, you do not have enough coins to buy this!");
        return;
    }

    coins -= *price;
    KeyValueStore& store = current_store();
    store.set_int(stored_keys::kCoins, coins);
    // A failed save does not cancel the purchase: the lower balance is already set in the store,
    // and the item is still delivered.
    if (!store.save()) {
        log::error("Shop: saving the store after a purchase failed; it stays pending");
    }
    play_coin_sound();
    deliver(curItem);
}

void Shop::play_coin_sound() {
    // A source that is inactive or disabled is skipped silently, just like an absent one.
    if (AudioSource* sound = coinsound.get(); sound != nullptr && sound->is_active_and_enabled()) {
        sound->play();
    }
}

// Every item in the price table falls into one of these branches, and a new priced item needs one
// too: Buy has already taken the coins, and an item that matches none gets nothing.
void Shop::deliver(const std::string& item) {
    KeyValueStore& store = current_store();
    RobotHandler* handler = robot_handler();
    if (is_paid_gun(item)) {
        StoredBool::SetBool(item, true);
        store.set_string(stored_keys::kCurrentGun, item);
        DisableBuyPannel();
        if (handler != nullptr) {
            handler->ActivateCurGun();
        }
    } else if (item == kHealthRegenItem) {
        StoredBool::SetBool(stored_keys::kHealthRegen, true);
        DisableBuyPannel();
    } else if (item == kHealthQuarterItem || item == kHealthFullItem) {
        // The bars of all collected forms are filled, not just that of the form in use, and a form
        // without a bar image is skipped. The full item sets 1.0 whatever the bar held, while the
        // quarter item adds to it, so 0.5 becomes 0.75.
        for (const Ref<PlayerDeath>& death : playerDeathScripts) {
            Image* bar = death ? health_bar_of(*death) : nullptr;
            if (bar == nullptr) {
                continue;
            }
            bar->set_fill_amount(item == kHealthFullItem ? 1.0f
                                                         : bar->fill_amount() + kQuarterHealth);
        }
        DisableBuyPannel();
    } else if (is_paid_robot(item)) {
        show_preview(item);
        StoredBool::SetBool(item, true);
        store.set_string(stored_keys::kCurrentRobot, item);
        if (handler != nullptr) {
            handler->ActivateCurRobot();
        }
        DisableBuyPannel();
    }
}

void Shop::DisableBuyPannel() {
    set_active(BuyPanel, false);
    set_active(FindObject::Find(&object(), kAllButtons), true);
    set_active(FindObject::Find(&object(), kRobots), true);
    // All item displays are switched off together; the next tap turns the matching ones back on.
    if (SceneObject* display = FindObject::Find(&object(), kDisplayItems)) {
        for (std::size_t i = 0; i < display->child_count(); ++i) {
            if (SceneObject* child = display->child(i)) {
                child->set_active(false);
            }
        }
    }
}

void Shop::DisableShop() {
    SceneObject* level = FindObject::FindInScene(scene(), object_names::kLevel);
    SceneObject* holder = FindObject::Find(level, object_names::kGeneral);
    General* general = holder != nullptr ? holder->get_component<General>() : nullptr;
    // Without the level controller the shop stays as it is, and the log is the only sign of the
    // failed request.
    if (general == nullptr) {
        log::error("Shop: no General below \"{}\"", object_names::kLevel);
        return;
    }
    general->DisableShop();
}

void Shop::show_preview(std::string_view robot_name) {
    // Without this guard, an empty or unknown name would switch off all three bodies below. With
    // it, exactly one is requested active.
    if (!is_robot(robot_name)) {
        return;
    }
    set_active(robot, robot_name == stored_keys::kTitan);
    set_active(robot2, robot_name == stored_keys::kDefender);
    set_active(robot3, robot_name == stored_keys::kDestroyer);
}

void Shop::set_panel_text(const std::string& message) {
    SceneObject* holder = FindObject::Find(BuyPanel.get(), kPanelText);
    Text* label = holder != nullptr ? holder->get_component<Text>() : nullptr;
    if (label == nullptr) {
        // The message goes into the log as well, so its text is not lost when the label cannot be
        // found.
        log::error("Shop: no \"{}\" label under BuyPanel for \"{}\"", kPanelText, message);
        return;
    }
    label->text = message;
}

// The opposite of the state ActivateBuyPanel sets on each tap, so the next offer gets its confirm
// and cancel buttons back.
void Shop::show_ok_only() {
    set_active(Buttons, false);
    set_active(OkButton, true);
}

// Looks below the level object first and falls back on the handler's static reference. The result
// may be null, which is logged here, so callers test it and still update the store without a
// handler.
RobotHandler* Shop::robot_handler() const {
    SceneObject* level = FindObject::FindInScene(scene(), object_names::kLevel);
    if (SceneObject* holder = FindObject::Find(level, object_names::kRobotHandler)) {
        if (RobotHandler* handler = holder->get_component<RobotHandler>()) {
            return handler;
        }
    }
    if (RobotHandler* live = RobotHandler::robotHandler.get()) {
        return live;
    }
    log::error("Shop: no RobotHandler below \"{}\"", object_names::kLevel);
    return nullptr;
}

}  // namespace triform
