/*
 * Drives the game frame by frame on a simulated clock while a bot plays, and turns what the bot
 * records into JSON lines. Each pass lets the bot act, steps the engine by a fixed dt, gathers
 * logged errors and writes out newly finished levels. The loop ends shortly after the expected
 * number of wins, or at once on a bot problem, a spent budget or a quit request. Both ways out
 * lead to the store flush and the closing summary line.
 */
#include "app/bot/bot_campaign.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <ostream>
#include "platform/core/engine.h"

#include "app/bot/bot_player.h"
#include "app/game_app.h"
#include "game/flow/stored_progress.h"
#include "platform/core/log.h"

namespace triform {
namespace {

// Rounds to the nearest multiple of step: 81.26 with step 0.1 becomes 812.6, then 813, then about
// 81.3.
double rounded(double value, double step) {
    return std::round(value / step) * step;
}

}  // namespace

int run_bot_campaign(GameApp& game, const BotCampaignOptions& options, std::ostream& out) {
    Engine& engine = game.engine();
    BotPlayer bot(engine, game.input());
    nlohmann::json errors = nlohmann::json::array();
    auto collect_errors = [&] {
        for (const log::Line& line : log::drain_recorded()) {
            if (line.level == log::Level::Error) {
                errors.push_back(line.text);
            }
        }
    };
    // Inclusive at both ends: first 3 and last 5 make 3 wins to wait for.
    const int levels = options.last - options.first + 1;
    double now = 0.0;
    double level_started = 0.0;
    std::string level_scene = engine.active_scene_name();
    std::size_t reported = 0;
    double done_at = -1.0;
    int result = 0;
    while (true) {
        bot.before_frame(now);
        game.input().begin_frame();
        engine.step(static_cast<float>(options.dt));
        now += options.dt;
        if (options.after_frame) {
            options.after_frame(now);
        }
        collect_errors();
        // True on the frame that crosses a whole second: with dt 0.25, going from 0.75 to 1.0
        // changes the floor from 0 to 1.
        if (options.trace != nullptr && std::floor(now) != std::floor(now - options.dt)) {
            *options.trace << rounded(now, 0.1) << " s " << engine.active_scene_name() << ": "
                           << bot.status() << std::endl;
        }
        // Only a new scene name restarts the budget, so deaths and revives within a level use up
        // the same allowance.
        if (engine.active_scene_name() != level_scene) {
            level_scene = engine.active_scene_name();
            level_started = now;
        }
        // The bot's list only grows, so this index marks where the unreported entries begin.
        while (reported < bot.finished().size()) {
            const BotLevelReport& r = bot.finished()[reported++];
            out << nlohmann::json{{"level", r.level},
                                  {"won", r.won},
                                  {"enemies", r.enemies},
                                  {"seconds", rounded(r.seconds, 0.1)},
                                  {"deaths", r.deaths},
                                  {"revives", r.revives},
                                  {"health", rounded(r.health_left, 0.01)},
                                  {"damage", rounded(r.damage, 0.01)},
                                  {"submarine_turns", r.submarine_turns},
                                  {"shark_turns", r.shark_turns},
                                  {"stored_level", game.store().get_int(stored_keys::kLevel, 0)}}
                       .dump()
                << std::endl;
            if (static_cast<int>(reported) == levels) {
                done_at = now + 2.0;  // time to tap Next and load what follows
            }
        }
        if (done_at >= 0.0 && now >= done_at) {
            break;
        }
        const std::string& problem = bot.problem();
        // Once the last win has set done_at, the budget no longer counts, but a problem or a quit
        // still fails the run.
        const bool over_budget = done_at < 0.0 && now - level_started > options.budget_seconds;
        if (!problem.empty() || over_budget || engine.quit_requested()) {
            const BotLevelReport& r = bot.current();
            // The bot's level name stays empty until it enters a numbered scene, so a run stuck in
            // the menu reports the scene name instead.
            out << nlohmann::json{{"level", r.level.empty() ? level_scene : r.level},
                                  {"won", false},
                                  {"seconds", rounded(now - level_started, 0.1)},
                                  {"deaths", r.deaths},
                                  {"revives", r.revives},
                                  {"problem", !problem.empty() ? problem
                                              : over_budget    ? "over its budget of simulated time"
                                                               : "the game quit"}}
                       .dump()
                << std::endl;
            result = 1;
            break;
        }
    }
    game.flush_store();
    out << nlohmann::json{{"done", true},
                          {"scene", engine.active_scene_name()},
                          {"stored_level", game.store().get_int(stored_keys::kLevel, 0)},
                          {"errors", errors}}
               .dump()
        << std::endl;
    // A logged error fails the run even when every level was won.
    return result == 0 && errors.empty() ? 0 : 1;
}

}  // namespace triform
