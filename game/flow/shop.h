#pragma once
// The in-level shop spawned from the resource "Shop": robots, guns, health items, coins.
// Item names are also the stored ownership keys. One confirmation panel answers every tap:
// it asks (confirm and cancel) or tells (OK only).
#include <string>
#include <string_view>
#include <vector>

#include "game/flow/player_death.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"

namespace triform {

class RobotHandler;

class Shop : public Behaviour {
  public:
    static void reflect(TypeBuilder<Shop>& t);

    // One display object per item as direct children; shown when its name contains the item.
    ObjectRef DisplayItems;
    // Preview bodies of "Titan", "Defender" and "Destroyer".
    ObjectRef robot;
    ObjectRef robot2;
    ObjectRef robot3;
    // The balance shown and spent; a mirror of the stored "Coins".
    int coins = 0;
    // The shop's coin label.
    Ref<Text> CoinDisplay1;
    // The HUD's coin label, found on the first frame.
    Ref<Text> CoinDisplay2;
    // The confirmation panel; its descendant "Text" carries questions and messages.
    ObjectRef BuyPanel;
    // The panel's confirm button.
    ObjectRef BuyButton;
    // The panel's confirm-and-cancel group.
    ObjectRef Buttons;
    // The panel's single OK button, shown after a selection or a refusal.
    ObjectRef OkButton;
    // Price label of the item last tapped ("1000 Coins").
    std::string cost;
    // The item the panel is about.
    std::string curItem;
    // The three forms' health behaviours, collected on the first frame.
    std::vector<Ref<PlayerDeath>> playerDeathScripts;
    // Optional: played whenever coins are paid in or spent.
    Ref<AudioSource> coinsound;

    // Select an owned robot or gun, or open the panel offering the item.
    void ActivateBuyPanel(std::string item);
    // Buy curItem (the panel's confirm button).
    void Buy();
    // Close the panel and show the item buttons and the preview again.
    void DisableBuyPannel();
    // Close the shop through the level controller.
    void DisableShop();
    // cost <- the item's price label; items without a price leave it unchanged.
    void SetCost(std::string item);
    // The balance changed (a purchase here, a paid video elsewhere).
    void play_coin_sound();

    void on_first_frame() override;
    void on_frame() override;
    void on_disabled() override;

  private:
    // Show the preview body of a robot; other names change nothing.
    void show_preview(std::string_view robot_name);
    // Tell the panel's message label.
    void set_panel_text(const std::string& message);
    // The panel tells instead of asking: OK only.
    void show_ok_only();
    // Select an owned robot or gun.
    void select_owned(const std::string& item);
    // Makes Buy the confirm button's only click action.
    void bind_buy_button();
    void deliver(const std::string& item);
    void collect_health_bars();
    RobotHandler* robot_handler() const;

    ListenerId buy_listener_ = 0;
    Ref<Button> bound_buy_button_;
};

}  // namespace triform
