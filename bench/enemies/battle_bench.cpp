// 200 enemy robots of the build's "enemy_robot" template fighting the player on open ground,
// stepped through whole engine frames at 60 Hz as the game runs them: physics, animation,
// navigation, the battle checks and the guns' real bullets. Then the battle behaviour's own
// work called directly, and navigation alone, for comparison; and the battle at 10 to 1,000
// enemies.
//
// Half the enemies start inside the attack distance (they stand, turn and fire), half between
// it and the engagement radius (they walk in and start firing once close enough). Every few
// seconds the enemies are put back where they started, outside the timing, so the mix of
// walking and shooting holds however long the benchmark runs.
#include <benchmark/benchmark.h>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "game/common/find_object.h"
#include "game/enemies/ai/player.h"
#include "game/enemies/attack_controller.h"
#include "game/enemies/battle_behavior.h"
#include "game/enemies/enemy_handler.h"
#include "game/flow/general.h"
#include "game/player/robot_handler.h"
#include "game/player/transform_script.h"
#include "game/player/water_trigger.h"
#include "platform/anim/animation.h"
#include "platform/anim/animator.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/rotation_math.h"
#include "platform/input/input.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/physics/rigid_body.h"
#include "platform/render/render_module.h"
#include "tests/support/headless_game.h"

namespace triform {
namespace {

constexpr int kEnemies = 200;
constexpr float kFrame = 1.0f / 60.0f;
constexpr float kFloorSize = 400.0f;
// Below the engagement radius of 40, so there is a band in which enemies walk in.
constexpr float kAttackDistance = 15.0f;
// Shooters start 7..14 from the player, walkers 26..38; at run speed 5 the nearest walker
// reaches the attack distance after about 2.2 s, the farthest after 4.6 s.
constexpr float kShooterRadiusMin = 7.0f;
constexpr float kShooterRadiusMax = 14.0f;
constexpr float kWalkerRadiusMin = 26.0f;
constexpr float kWalkerRadiusMax = 38.0f;
constexpr int kResetEveryFrames = 240;
constexpr int kSampleEveryFrames = 60;
constexpr int kWarmUpFrames = 60;
constexpr float kGoldenAngle = 2.39996323f;
constexpr float kRunSpeed = 5.0f;
// Navigation-only walkers circle about the player between their start and this turn of it.
constexpr float kPatrolTurnRadians = 1.0f;

enum class Setup {
    Battle,               // the full battle, guns firing real bullets
    BattleSilentGuns,     // the same, the guns' fire calls spawning nothing
    BattleAgentsStopped,  // the same with bullets, every navigation agent held still
    TemplateNavOnly,      // the same enemies without the battle, agents patrolling
    BareNavOnly,          // bare navigation agents patrolling, nothing else in the scene
};

bool is_battle(Setup setup) {
    return setup == Setup::Battle || setup == Setup::BattleSilentGuns ||
           setup == Setup::BattleAgentsStopped;
}

struct Enemy {
    ObjectRef root;
    Ref<NavMeshAgent> agent;
    Ref<BattleBehavior> battle;
    Ref<AttackController> attack;
    Ref<EnemyHandler> gun;
    glm::vec3 start{0.0f};
    glm::vec3 patrol_end{0.0f};
    bool heading_out = true;
    bool walker = false;
};

// The game's shared flags at their level-start values: Robot form, on land, no jump.
glm::quat facing_player(const glm::vec3& position) {
    return look_rotation(glm::normalize(glm::vec3(-position.x, 0.0f, -position.z)));
}

// The engine with every module the game installs (audio silent, no window), the build's
// content, and a scene holding the floor, the player and 200 enemies.
class Arena {
  public:
    explicit Arena(Setup setup, int enemies = kEnemies) : setup_(setup), count_(enemies) {
        log::set_console_enabled(false);
        if (game_.content() == nullptr) {
            error_ = "content did not open: " + game_.content_error();
            return;
        }

        // Everything is built before the scene starts, as a level's scene file is.
        auto owner = engine_.make_scene("battle");
        scene_ = owner.get();
        add_floor();
        add_player();
        for (int i = 0; i < count_; ++i) {
            add_enemy(i);
            if (!error_.empty()) {
                return;
            }
        }
        engine_.adopt_scene(std::move(owner));
        for (Enemy& enemy : enemies_) {
            start_setup(enemy);
        }
        for (int i = 0; i < kWarmUpFrames; ++i) {
            frame();
        }
        for (const Enemy& enemy : enemies_) {
            if (!enemy.agent || !enemy.agent->is_on_nav_mesh()) {
                error_ = "an enemy is off the navigation mesh";
                return;
            }
        }
    }
    ~Arena() {
        engine_.unload_scene();  // behaviours end before the shared flags are reset
    }
    Arena(const Arena&) = delete;
    Arena& operator=(const Arena&) = delete;

    const std::string& error() const { return error_; }
    std::vector<Enemy>& enemies() { return enemies_; }

    // One whole frame, input first as the window does.
    void frame() {
        game_.input().begin_frame();
        engine_.step(kFrame);
        ++frames_;
        if (!is_battle(setup_)) {
            patrol();
        }
    }
    // Whether this frame ends a cycle after which the enemies go back to their starts.
    bool reset_due() const { return is_battle(setup_) && frames_ % kResetEveryFrames == 0; }
    bool sample_due() const { return frames_ % kSampleEveryFrames == 0; }

    void reset_positions() {
        for (Enemy& enemy : enemies_) {
            if (enemy.agent && enemy.root) {
                enemy.agent->warp(enemy.start);
                enemy.root->set_rotation(facing_player(enemy.start));
            }
        }
    }

    // What the scene is doing now, added to the running sums the counters average.
    void sample() {
        ++samples_;
        bullets_ += static_cast<double>(scene_->find_all_with_tag("bullet").size());
        for (const Enemy& enemy : enemies_) {
            if (enemy.gun && enemy.gun->is_invoking("fire2")) {
                firing_ += 1.0;
            }
            if (enemy.agent && glm::length(enemy.agent->velocity()) > 0.5f) {
                walking_ += 1.0;
            }
        }
    }
    void report(benchmark::State& state) const {
        state.counters["enemy"] = benchmark::Counter(
            count_, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
        if (samples_ > 0) {
            state.counters["bullets"] = bullets_ / samples_;
            state.counters["firing"] = firing_ / samples_;
            state.counters["walking"] = walking_ / samples_;
        }
    }

  private:
    void add_floor() {
        SceneObject& floor = scene_->create_object("Floor");
        floor.set_position({0.0f, -0.5f, 0.0f});
        floor.add_component<BoxCollider>().size = {kFloorSize, 1.0f, kFloorSize};
    }

    // Tagged "Player" (the battle's target), named "Player" (the attack controller's), the
    // AI's player marker, and a kinematic body the enemy bullets strike.
    void add_player() {
        SceneObject& player = scene_->create_object("Player");
        player.set_tag("Player");
        player.set_position({0.0f, 1.0f, 0.0f});
        player.add_component<BoxCollider>().size = {1.0f, 2.0f, 1.0f};
        auto& body = player.add_component<RigidBody>();
        body.is_kinematic = true;
        body.use_gravity = false;
        player.add_component<Player>();
    }

    void add_enemy(int index) {
        Enemy enemy;
        enemy.walker = index % 2 == 1;
        const int rank = index / 2;
        const float fraction =
            static_cast<float>(rank) / static_cast<float>(std::max(1, count_ / 2));
        const float radius =
            enemy.walker ? kWalkerRadiusMin + (kWalkerRadiusMax - kWalkerRadiusMin) * fraction
                         : kShooterRadiusMin + (kShooterRadiusMax - kShooterRadiusMin) * fraction;
        const float angle = kGoldenAngle * static_cast<float>(index);
        enemy.start = {radius * std::cos(angle), 0.0f, radius * std::sin(angle)};
        const float turned = angle + kPatrolTurnRadians;
        enemy.patrol_end = {radius * std::cos(turned), 0.0f, radius * std::sin(turned)};

        if (setup_ == Setup::BareNavOnly) {
            SceneObject& walker = scene_->create_object("Walker");
            walker.set_position(enemy.start);
            auto& agent = walker.add_component<NavMeshAgent>();
            agent.set_speed(kRunSpeed);
            agent.set_radius(0.5f);
            agent.set_height(2.2f);
            agent.stopping_distance = 6.0f;
            enemy.root = &walker;
            enemy.agent = &agent;
            enemies_.push_back(enemy);
            return;
        }

        ObjectRef root = scene_->spawn("enemy_robot", enemy.start, facing_player(enemy.start));
        if (!root) {
            error_ = "the enemy_robot template did not spawn";
            for (const log::Line& line : log::recorded()) {
                error_ += "; " + line.text;
            }
            return;
        }
        enemy.root = root;
        enemy.agent = root->get_component<NavMeshAgent>();
        enemy.battle = root->get_component<BattleBehavior>();
        SceneObject* gun_object = FindObject::Find(root.get(), "Cubee");
        enemy.gun = gun_object != nullptr ? gun_object->get_component<EnemyHandler>() : nullptr;
        if (!enemy.agent || !enemy.battle || !enemy.gun) {
            error_ = "the enemy_robot template lacks its agent, battle behaviour or gun";
            return;
        }
        // The attack controller keeps the "attack" flag of an animator on the same object.
        auto& animator = root->add_component<Animator>();
        animator.parameters.push_back({.name = "attack", .type = ParameterType::Bool});
        enemy.attack = &root->add_component<AttackController>();

        enemy.battle->desiredAttackDistance = kAttackDistance;
        if (setup_ == Setup::BattleSilentGuns) {
            enemy.gun->bullet = TemplateRef{};
        }
        if (setup_ == Setup::TemplateNavOnly) {
            enemy.battle->set_enabled(false);
        }
        enemies_.push_back(enemy);
    }

    // What needs the started scene's navigation: held agents, patrol destinations.
    void start_setup(Enemy& enemy) {
        switch (setup_) {
            case Setup::BattleAgentsStopped:
                enemy.agent->stop();
                break;
            case Setup::TemplateNavOnly:
            case Setup::BareNavOnly:
                enemy.agent->set_speed(kRunSpeed);
                enemy.agent->set_destination(enemy.patrol_end);
                break;
            default:
                break;
        }
    }

    // Navigation-only walkers turn back at each end of their stretch.
    void patrol() {
        for (Enemy& enemy : enemies_) {
            NavMeshAgent* agent = enemy.agent.get();
            if (agent == nullptr || agent->path_pending() ||
                agent->remaining_distance() > agent->stopping_distance + 0.1f) {
                continue;
            }
            enemy.heading_out = !enemy.heading_out;
            agent->set_destination(enemy.heading_out ? enemy.patrol_end : enemy.start);
        }
    }

    Setup setup_;
    int count_;
    HeadlessGame game_;
    Engine& engine_ = game_.engine();
    Scene* scene_ = nullptr;
    std::vector<Enemy> enemies_;
    std::string error_;
    long frames_ = 0;
    double samples_ = 0.0;
    double bullets_ = 0.0;
    double firing_ = 0.0;
    double walking_ = 0.0;
};

// One Engine::step of 1/60 s per iteration.
void BM_BattleFrame(benchmark::State& state, Setup setup) {
    Arena arena(setup);
    if (!arena.error().empty()) {
        state.SkipWithError(arena.error().c_str());
        return;
    }
    for (auto _ : state) {
        arena.frame();
        if (arena.sample_due() || arena.reset_due()) {
            state.PauseTiming();
            if (arena.sample_due()) {
                arena.sample();
            }
            if (arena.reset_due()) {
                arena.reset_positions();
            }
            state.ResumeTiming();
        }
    }
    arena.sample();
    arena.report(state);
}

BENCHMARK_CAPTURE(BM_BattleFrame, battle, Setup::Battle)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_BattleFrame, battle_silent_guns, Setup::BattleSilentGuns)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_BattleFrame, battle_agents_stopped, Setup::BattleAgentsStopped)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_BattleFrame, template_nav_only, Setup::TemplateNavOnly)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_BattleFrame, bare_nav_only, Setup::BareNavOnly)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);

// The same battle at 10 to 1,000 enemies: the mean frame, the 95th-percentile frame, and at
// the end of the run the exponent of a least-squares fit of log(frame) over log(enemies)
// (1: the cost grows with the number of enemies, no faster).
struct ScalingPoint {
    double enemies;
    double mean_ms;
};
std::vector<ScalingPoint>& scaling_points() {
    static std::vector<ScalingPoint> points;
    return points;
}

struct ScalingReport {
    ~ScalingReport() {
        const std::vector<ScalingPoint>& points = scaling_points();
        if (points.size() < 2) {
            return;
        }
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (const ScalingPoint& p : points) {
            const double x = std::log(p.enemies);
            const double y = std::log(p.mean_ms);
            sx += x;
            sy += y;
            sxx += x * x;
            sxy += x * y;
        }
        const double n = static_cast<double>(points.size());
        const double exponent = (n * sxy - sx * sy) / (n * sxx - sx * sx);
        std::printf("battle cost growth over %zu sizes (least-squares exponent): %.2f\n",
                    points.size(), exponent);
    }
} scaling_report;

void BM_BattleScaling(benchmark::State& state) {
    const int enemies = static_cast<int>(state.range(0));
    Arena arena(Setup::Battle, enemies);
    if (!arena.error().empty()) {
        state.SkipWithError(arena.error().c_str());
        return;
    }
    std::vector<double> frame_ms;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        arena.frame();
        frame_ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
        if (arena.reset_due()) {
            state.PauseTiming();
            arena.reset_positions();
            state.ResumeTiming();
        }
    }
    if (frame_ms.empty()) {
        return;
    }
    double sum = 0;
    for (double ms : frame_ms) {
        sum += ms;
    }
    std::vector<double> sorted = frame_ms;
    std::sort(sorted.begin(), sorted.end());
    const double p95 =
        sorted[static_cast<std::size_t>(0.95 * static_cast<double>(sorted.size() - 1))];
    state.counters["p95_ms"] = p95;
    state.counters["mean_ms"] = sum / static_cast<double>(frame_ms.size());
    scaling_points().push_back(
        {static_cast<double>(enemies), sum / static_cast<double>(frame_ms.size())});
}

BENCHMARK(BM_BattleScaling)
    ->Arg(10)
    ->Arg(30)
    ->Arg(100)
    ->Arg(300)
    ->Arg(1000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600);  // 10 s of game time

enum class Logic {
    FacePlayer,     // every enemy turns once
    CheckPosition,  // every enemy decides once
    AttackFrame,    // every attack controller's frame call
    FrameShare,     // one frame's share: every turn and attack call, a ninth of the checks
    FindGun,        // the by-name search for the gun each turn and check starts with
    FindModel,      // the by-name search for the clip player each check makes
};

// The battle behaviour's own work, called directly on the live battle scene (no frames
// step in between, so the walkers stay where they are).
void BM_BattleLogic(benchmark::State& state, Logic logic) {
    Arena arena(Setup::Battle);
    if (!arena.error().empty()) {
        state.SkipWithError(arena.error().c_str());
        return;
    }
    std::vector<BattleBehavior*> battles;
    std::vector<AttackController*> attacks;
    std::vector<SceneObject*> roots;
    for (Enemy& enemy : arena.enemies()) {
        battles.push_back(enemy.battle.get());
        attacks.push_back(enemy.attack.get());
        roots.push_back(enemy.root.get());
    }
    // At 60 frames per second a check every 0.15 s comes once in 9 frames.
    constexpr std::size_t kFramesPerCheck = 9;
    std::size_t round = 0;
    for (auto _ : state) {
        switch (logic) {
            case Logic::FacePlayer:
                for (BattleBehavior* battle : battles) {
                    battle->on_frame();
                }
                break;
            case Logic::CheckPosition:
                for (BattleBehavior* battle : battles) {
                    battle->CheckPosition();
                }
                break;
            case Logic::AttackFrame:
                for (AttackController* attack : attacks) {
                    attack->on_frame();
                }
                break;
            case Logic::FrameShare:
                for (std::size_t i = 0; i < battles.size(); ++i) {
                    battles[i]->on_frame();
                    attacks[i]->on_frame();
                    if (i % kFramesPerCheck == round % kFramesPerCheck) {
                        battles[i]->CheckPosition();
                    }
                }
                ++round;
                break;
            case Logic::FindGun:
                for (SceneObject* root : roots) {
                    SceneObject* gun = FindObject::Find(root, "Cubee");
                    benchmark::DoNotOptimize(gun->get_component<EnemyHandler>());
                }
                break;
            case Logic::FindModel:
                for (SceneObject* root : roots) {
                    SceneObject* model = FindObject::Find(root, "Robot 1");
                    benchmark::DoNotOptimize(model->get_component<Animation>());
                }
                break;
        }
        benchmark::ClobberMemory();
    }
    state.counters["enemy"] = benchmark::Counter(
        kEnemies, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK_CAPTURE(BM_BattleLogic, face_player, Logic::FacePlayer)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BattleLogic, check_position, Logic::CheckPosition)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BattleLogic, attack_controller_frame, Logic::AttackFrame)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BattleLogic, frame_share, Logic::FrameShare)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BattleLogic, find_gun, Logic::FindGun)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_BattleLogic, find_model, Logic::FindModel)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace triform
