#pragma once
// The level's way into the in-level shop: the shop is spawned far below the play area when the
// instructions close; opening it freezes the level behind it, closing it brings the HUD back
// and puts the Robot back in the normal or zoom mode it was in.
namespace triform {

class General;

class GeneralShop {
  public:
    explicit GeneralShop(General& level) : level_(level) {}

    // The shop from the resource "Shop", showing nothing until opened.
    void spawn();
    void open();
    void close();

  private:
    void set_holder_active(bool active);
    void set_level_main_canvas_active(bool active);
    void set_minimap_canvas_enabled(bool enabled);
    // The Robot's zoom or normal mode again, as the shop's choices may have changed its body.
    void restore_robot();

    General& level_;
};

}  // namespace triform
