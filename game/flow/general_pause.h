#pragma once
// The level's pause: the game and its sound freeze under the pause panel, the HUD and the map
// hide; Escape (the back key) toggles it. The level's opening instructions hold the level the
// same way until they are closed.
namespace triform {

class General;

class GeneralPause {
  public:
    explicit GeneralPause(General& level) : level_(level) {}

    void pause();
    void resume();
    // Every frame: Escape pauses a running level and resumes a paused one.
    void toggle_on_escape();
    // On the first frame: the instructions panel over a frozen level.
    void show_instructions();
    // The instructions closed: the level runs with its HUD and map.
    void hide_instructions();

  private:
    General& level_;
};

}  // namespace triform
