#pragma once
// Runner script actions and queries for the user interface.
//
// Actions:
//   {"do": "click", "path": "HUD/Pause"}          onClick, as a player's tap would deliver it
//   {"do": "pointer_down", "path": "HUD/Fire"}    press and hold
//   {"do": "pointer_up", "path": "HUD/Fire"}      release
//     An object without a Button is an error; a button that ignores input (not interactable,
//     disabled, hidden) is pressed without effect.
//   {"do": "tap", "x": 640, "y": 360, "finger": 9}
//     A real touch through Input: it begins before the next frame and ends before the one
//     after (the UiSystem lifts it at the end of the first frame). "finger" defaults to 9.
// Queries:
//   {"fill": "HUD/Health"}          Image fillAmount
//   {"text": "HUD/Coins"}           Text string
//   {"interactable": "Shop/Buy"}    Button interactable flag
//   {"button_rect": "HUD/Fire"}     [x, y, width, height] in pixels at the Input screen size
namespace triform {

// Idempotent.
void register_ui_runner_extensions();

}  // namespace triform
