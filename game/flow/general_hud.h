#pragma once
// What of the level's HUD the level controller hides and shows with its panels, collected when
// the level is created: the three form canvases, the joysticks and the minimap.
namespace triform {

class General;

class GeneralHud {
  public:
    explicit GeneralHud(General& level) : level_(level) {}

    // Fills canvass, joysticks and minimap.
    void collect();

  private:
    // The Shark, Submarine and Robot HUD canvases under the form switcher's form objects.
    void collect_form_canvases();

    General& level_;
};

}  // namespace triform
