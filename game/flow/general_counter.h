#pragma once
// The level's enemy counter: the level's total is every "enemy"-tagged object when the level
// is created, the enemies raise countLeftEnemies as they go down, and the HUD shows
// "destroyed / total".
namespace triform {

class General;

class GeneralCounter {
  public:
    explicit GeneralCounter(General& level) : level_(level) {}

    // When the level is created: the total taken, the count back to 0.
    void start();
    // Every frame: the HUD's text.
    void show() const;
    // At or past the total: several enemies removed in one frame must not step over it.
    bool all_destroyed() const;

  private:
    General& level_;
};

}  // namespace triform
