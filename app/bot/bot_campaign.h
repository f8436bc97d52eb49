#pragma once
// Runs the autoplay player headless through levels in sequence: from `first`, tapping Next on
// each level-complete panel, until `last` is won. One JSON line per level on `out`:
//   {"level":"3","won":true,"enemies":7,"seconds":81.2,"deaths":0,"revives":0,
//    "health":0.62,"stored_level":4}
// and a last line {"done":true,"scene":...,"stored_level":...,"errors":[...]} (error log lines).
#include <functional>
#include <iosfwd>
#include <string>

namespace triform {

class GameApp;

struct BotCampaignOptions {
    int first = 1;
    int last = 9;
    double budget_seconds = 420.0;  // simulated seconds allowed per level
    double dt = 1.0 / 60.0;
    // Where a line a simulated second of what the bot is after goes (--trace), or nowhere.
    std::ostream* trace = nullptr;
    // Called after every frame with the simulated seconds so far (screenshots hook in here).
    std::function<void(double seconds)> after_frame;
};

// 0 when every level was won within its budget and no error was logged; 1 otherwise (the
// line of the level that failed says why).
int run_bot_campaign(GameApp& game, const BotCampaignOptions& options, std::ostream& out);

}  // namespace triform
