#include "walkthrough_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

namespace triform {

namespace {

// kind: "saved" or "hash" for those lines; empty for the query and error lines.
std::vector<nlohmann::json> lines_where(const std::string& text, const std::string& kind) {
    std::vector<nlohmann::json> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        nlohmann::json parsed = nlohmann::json::parse(line);
        const std::string line_kind = parsed.contains("saved")  ? "saved"
                                      : parsed.contains("hash") ? "hash"
                                                                : "";
        if (line_kind == kind) {
            lines.push_back(std::move(parsed));
        }
    }
    return lines;
}

}  // namespace

std::vector<nlohmann::json> json_lines(const std::string& text) {
    return lines_where(text, "");
}

std::vector<nlohmann::json> save_lines(const std::string& text) {
    return lines_where(text, "saved");
}

std::vector<nlohmann::json> hash_lines(const std::string& text) {
    return lines_where(text, "hash");
}

namespace {

// The labelled lines of a runner script, each result found by its query rather than by place.
class LabelledQueries {
  public:
    explicit LabelledQueries(const std::vector<nlohmann::json>& lines) {
        for (const nlohmann::json& line : lines) {
            by_label_[line.value("label", "")] = line["results"];
        }
    }
    // The value of the query `kind` asking for `what` (and field `name`) on the line `label`.
    nlohmann::json get(const std::string& label, const std::string& kind,
                       const nlohmann::json& what = true, const std::string& name = "") const {
        const auto line = by_label_.find(label);
        if (line == by_label_.end()) {
            ADD_FAILURE() << "no query line labelled '" << label << "'";
            return nullptr;
        }
        for (const nlohmann::json& result : line->second) {
            if (result.contains(kind) && result[kind] == what &&
                (name.empty() || result.value("name", "") == name)) {
                return result["value"];
            }
        }
        ADD_FAILURE() << "line '" << label << "' has no " << kind << " " << what.dump();
        return nullptr;
    }

  private:
    std::map<std::string, nlohmann::json> by_label_;
};

bool has_line(const nlohmann::json& log, const std::string& text) {
    return std::find(log.begin(), log.end(), text) != log.end();
}

// Object paths of the walkthrough's queries.
const std::string kLevel = "PlayerRig/level";
const std::string kRobot = kLevel + "/TransformController/Robot";
const std::string kRobotBar = kRobot + "/RobotCanvas/HealthBarBack/HealthBar";
const std::string kFailPanel = kLevel + "/PanelsCanvas/LevelFailPanel";
const std::string kShop = "Shop(Clone)/Holder";
const std::string kShopCoins = kShop + "/Background/Coins";
const std::string kHudCoins = kLevel + "/MainCanvas/CoinCounter (1)/Coins";

// From the privacy notice to scene "1".
void expect_menu_to_level_one(const LabelledQueries& q) {
    // The menu: the privacy notice freezes the game until OK, which is stored at once.
    EXPECT_EQ(q.get("notice", "scene"), "Home");
    EXPECT_EQ(q.get("notice", "active", "MenuCanvas/PrivacyPanel"), true);
    EXPECT_EQ(q.get("notice", "time_scale"), 0.0);
    EXPECT_EQ(q.get("notice", "store_int", "PRIVACYPREFS"), 0);
    EXPECT_EQ(q.get("accepted", "active", "MenuCanvas/PrivacyPanel"), false);
    EXPECT_EQ(q.get("accepted", "time_scale"), 1.0);
    EXPECT_EQ(q.get("accepted", "store_int", "PRIVACYPREFS"), 1);
    EXPECT_EQ(q.get("accepted", "active", "MenuCanvas/LevelSelection"), false);

    // Play opens the level selection with every level but the first locked.
    const std::string levels = "MenuCanvas/LevelSelection/Levels/";
    EXPECT_EQ(q.get("levels", "active", "MenuCanvas/LevelSelection"), true);
    EXPECT_EQ(q.get("levels", "active", levels + "1/Lock"), false);
    EXPECT_EQ(q.get("levels", "active", levels + "2/Lock"), true);
    EXPECT_EQ(q.get("levels", "active", levels + "9/Lock"), true);
    EXPECT_EQ(q.get("levels", "store_int", "Level"), 0);

    // Level button "1": loading shown and an interstitial, then scene "1" 4 s later.
    EXPECT_EQ(q.get("loading", "active", "MenuCanvas/Loading"), true);
    EXPECT_EQ(q.get("loading", "ads")["full_screen"], "interstitial");
    EXPECT_EQ(q.get("still loading", "scene"), "Home");
    EXPECT_EQ(q.get("level scene", "scene"), "1");
    EXPECT_EQ(q.get("level scene", "active", kLevel), false) << "the intro runs first";
}

// The level starts; the shop pays for videos and sells the Defender.
void expect_coins_and_a_robot_from_the_shop(const LabelledQueries& q) {
    // After the intro the play area is on, frozen behind the instructions; closing them runs
    // the game and spawns the shop, closed.
    EXPECT_EQ(q.get("instructions", "active", kLevel), true);
    EXPECT_EQ(q.get("instructions", "active", kLevel + "/PanelsCanvas/InstructionsPanel"), true);
    EXPECT_EQ(q.get("instructions", "time_scale"), 0.0);
    EXPECT_EQ(q.get("instructions", "exists", "Shop(Clone)"), false);
    EXPECT_EQ(q.get("playing", "active", kLevel + "/PanelsCanvas/InstructionsPanel"), false);
    EXPECT_EQ(q.get("playing", "time_scale"), 1.0);
    EXPECT_EQ(q.get("playing", "exists", "Shop(Clone)"), true);
    EXPECT_EQ(q.get("playing", "active", kShop), false);

    // The shop freezes the game over a hidden HUD; the first run's defaults are stored.
    EXPECT_EQ(q.get("shop open", "active", kShop), true);
    EXPECT_EQ(q.get("shop open", "time_scale"), 0.0);
    EXPECT_EQ(q.get("shop open", "text", kShopCoins), "0");
    EXPECT_EQ(q.get("shop open", "active", kLevel + "/MainCanvas"), false);
    EXPECT_EQ(q.get("shop open", "store_text", "curRobot"), "Titan");
    EXPECT_EQ(q.get("shop open", "store_text", "curGun"), "Assault Rifle");
    EXPECT_EQ(q.get("video playing", "text", kShop + "/BuyPanel/Text"),
              "Would you like to watch a video for 100 coins?");
    EXPECT_EQ(q.get("video playing", "ads")["full_screen"], "rewarded_video");

    // Each finished video pays 100, saved, shown on both labels, and closes the offer so the
    // next one can be picked.
    for (int coins = 100; coins <= 1000; coins += 100) {
        SCOPED_TRACE(coins);
        const std::string label = "coins " + std::to_string(coins);
        EXPECT_EQ(q.get(label, "text", kShopCoins), std::to_string(coins));
        EXPECT_EQ(q.get(label, "text", kHudCoins), std::to_string(coins));
        EXPECT_EQ(q.get(label, "store_int", "Coins"), coins);
        EXPECT_EQ(q.get(label, "active", kShop + "/BuyPanel"), false);
        EXPECT_EQ(q.get(label, "active", kShop + "/AllButtons"), true);
        EXPECT_EQ(q.get(label, "time_scale"), 0.0);
    }

    // The Defender: offered at its price, bought with every coin, equipped and previewed.
    EXPECT_EQ(q.get("offer", "text", kShop + "/BuyPanel/Text"),
              "Would you like to buy Defender for 1000 Coins?");
    EXPECT_EQ(q.get("bought", "text", kShopCoins), "0");
    EXPECT_EQ(q.get("bought", "store_int", "Coins"), 0);
    EXPECT_EQ(q.get("bought", "store_int", "Defender"), 1);
    EXPECT_EQ(q.get("bought", "store_text", "curRobot"), "Defender");
    EXPECT_EQ(q.get("bought", "active", kRobot + "/SciFiWarriorHP"), true);
    EXPECT_EQ(q.get("bought", "active", kRobot + "/Idle"), false);
    EXPECT_EQ(q.get("bought", "active", kShop + "/BuyPanel"), false);
    EXPECT_EQ(q.get("bought", "active", kShop + "/Robots/Defender Preview"), true);
    EXPECT_EQ(q.get("shop closed", "active", kShop), false);
    EXPECT_EQ(q.get("shop closed", "time_scale"), 1.0);
    EXPECT_EQ(q.get("shop closed", "active", kLevel + "/MainCanvas"), true);
    EXPECT_EQ(q.get("shop closed", "text", kHudCoins), "0");
}

// Death under the enemies' fire, the level-fail panel and the revive video.
void expect_death_and_revival(const LabelledQueries& q) {
    // Standing where the level put it, the Robot's bar drains under the enemies' bullets.
    const double at_close = q.get("shop closed", "fill", kRobotBar).get<double>();
    const double after_2s = q.get("under fire 2 s", "fill", kRobotBar).get<double>();
    const double after_5s = q.get("under fire 5 s", "fill", kRobotBar).get<double>();
    EXPECT_LT(after_2s, at_close);
    EXPECT_LT(after_5s, after_2s);
    EXPECT_GT(after_5s, 0.0);
    EXPECT_EQ(q.get("under fire 5 s", "static", "GameOverManager", "dead"), false);

    // Death: the level-fail panel freezes the game over a hidden HUD. Nothing on the way,
    // from the menu to here, logged an error.
    EXPECT_EQ(q.get("level failed", "active", kFailPanel), true);
    EXPECT_EQ(q.get("level failed", "time_scale"), 0.0);
    EXPECT_EQ(q.get("level failed", "static", "GameOverManager", "dead"), true);
    EXPECT_LE(q.get("level failed", "fill", kRobotBar).get<double>(), 0.0);
    EXPECT_EQ(q.get("level failed", "active", kRobot + "/RobotCanvas"), false);
    EXPECT_EQ(q.get("level failed", "active", kRobot + "/joystickRobot"), false);
    const nlohmann::json log_to_death = q.get("level failed", "log");
    for (const nlohmann::json& line : log_to_death) {
        EXPECT_NE(line.get<std::string>().rfind("error: ", 0), 0u) << line;
    }
    EXPECT_TRUE(has_line(log_to_death, "info: reward video finished")) << log_to_death;

    // Revive: the video plays over the frozen panel, then the game runs with full bars.
    EXPECT_EQ(q.get("revive video", "ads")["full_screen"], "rewarded_video");
    EXPECT_EQ(q.get("revive video", "active", kFailPanel), true);
    EXPECT_EQ(q.get("revive video", "time_scale"), 0.0);
    EXPECT_EQ(q.get("revived", "active", kFailPanel), false);
    EXPECT_EQ(q.get("revived", "time_scale"), 1.0);
    EXPECT_EQ(q.get("revived", "static", "GameOverManager", "dead"), false);
    EXPECT_EQ(q.get("revived", "static", "GameOverManager", "ReviveImmunity"), true);
    for (const std::string& bar :
         {kRobotBar, kLevel + "/TransformController/robotShark/SharkCanvas/HealthBarBack/HealthBar",
          kLevel + "/TransformController/submarine/CanvasSub/HealthBarBack/HealthBar"}) {
        EXPECT_EQ(q.get("revived", "fill", bar), 1.0) << bar;
    }
    EXPECT_EQ(q.get("revived", "active", kRobot + "/RobotCanvas"), true);
    EXPECT_EQ(q.get("revived", "active", kRobot + "/joystickRobot"), true);
    EXPECT_EQ(q.get("revived", "active", kRobot + "/zoomjiystick"), false);
    EXPECT_EQ(q.get("revived", "active", kRobot + "/SciFiWarriorHP"), true);
    // The Defender fell flat in its death and stands up again in its idle: its chest's height
    // above the Robot's feet.
    auto chest_height = [&](const std::string& label) {
        const nlohmann::json chest =
            q.get(label, "position", kRobot + "/SciFiWarriorHP/Body/Chest");
        const nlohmann::json feet = q.get(label, "position", kRobot);
        return chest.is_array() && feet.is_array() ? chest[1].get<double>() - feet[1].get<double>()
                                                   : -1.0;
    };
    EXPECT_LT(chest_height("level failed"), 0.6);
    EXPECT_GT(chest_height("revived"), 1.2);
    const std::string defender = kRobot + "/SciFiWarriorHP";
    EXPECT_EQ(q.get("level failed", "state", defender)["state"], "Death");
    EXPECT_GE(q.get("level failed", "state", defender)["normalized_time"].get<double>(), 1.0)
        << "the fall has played to its end";
    EXPECT_EQ(q.get("revived", "state", defender)["state"], "Idle");
    const nlohmann::json revive_log = q.get("revived", "log");
    EXPECT_TRUE(has_line(revive_log, "info: reward video finished")) << revive_log;
}

// The level won after the revive.
void expect_every_enemy_down(const LabelledQueries& q) {
    // Every enemy falls to the held fire button before the Robot falls again.
    for (int i = 1; i <= 5; ++i) {
        const std::string enemy = "EnemyRobot " + std::to_string(i);
        EXPECT_EQ(q.get(enemy, "field", enemy, "isdead"), true) << enemy;
        EXPECT_GT(q.get(enemy, "fill", kRobotBar).get<double>(), 0.0) << enemy;
        EXPECT_EQ(q.get(enemy, "static", "GameOverManager", "dead"), false) << enemy;
    }
    EXPECT_EQ(q.get("level complete", "static", "General", "countLeftEnemies"), 7);
    EXPECT_EQ(q.get("level complete", "active", kLevel + "/PanelsCanvas/LevelCompletePanel"), true);
    EXPECT_EQ(q.get("level complete", "active", kFailPanel), false);
    EXPECT_EQ(q.get("level complete", "time_scale"), 0.0);
    EXPECT_EQ(q.get("level complete", "store_int", "Level"), 2);
    EXPECT_EQ(q.get("level complete", "store_int", "Coins"), 0);
    EXPECT_EQ(q.get("level complete", "store_text", "curRobot"), "Defender");
}

}  // namespace

void expect_walkthrough(const std::vector<nlohmann::json>& lines) {
    const LabelledQueries q(lines);
    expect_menu_to_level_one(q);
    expect_coins_and_a_robot_from_the_shop(q);
    expect_death_and_revival(q);
    expect_every_enemy_down(q);
}

}  // namespace triform
