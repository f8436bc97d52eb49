#pragma once
// The menu scene's buttons: the privacy notice that freezes the game until accepted once, the
// level selection, the web pages and the loading of a level behind an interstitial.
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/type_builder.h"

namespace triform {

class MainMenuScript : public Behaviour {
  public:
    static void reflect(TypeBuilder<MainMenuScript>& t);

    ObjectRef selectionPanel;  // the level selection with the level buttons
    ObjectRef loadongs;        // loading indicator shown while a level loads
    ObjectRef btnclk;          // carries the click sound's AudioSource
    ObjectRef Privaycpanel;    // the privacy notice

    void on_created() override;
    void on_first_frame() override;

    // OK of the privacy notice: remembered, so later starts skip the notice.
    void OktoGame();
    void Privayc();
    void Rate();
    void More();
    void play();
    void SelectionPanel();
    void selectionback();
    // Bound to every level button with the button's own name, which is its scene's name.
    void LoadLevel(std::string button_name);

    // Seconds of game time between a level button and its scene.
    static constexpr double kLoadDelaySeconds = 4.0;

  private:
    Routine loading(std::string scene_name);
    void click_sound();
    void open_setting_page(std::string_view setting);
};

}  // namespace triform
