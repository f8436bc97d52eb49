#pragma once
// The rate prompt after level 1: "Rate" opens the store page (or says no browser could), "Later"
// closes it; while it is open the level-complete panel's box waits behind it.
namespace triform {

class General;

class GeneralRating {
  public:
    explicit GeneralRating(General& level) : level_(level) {}

    void rate();
    void later();
    // Every frame and whenever the prompt opens or closes: the level-complete panel's box
    // hides while the prompt is open instead of showing through, and comes back when it closes.
    void stack_prompt() const;

  private:
    General& level_;
};

}  // namespace triform
