// Entering and leaving an AI state by enabling and disabling its behaviour: the movement
// controller is set up on entry, the hooks run in order, and leaving cancels the state's
// delayed calls and routines before the exit hooks see it. Also the player marker.
#include <gtest/gtest.h>

#include <glm/trigonometric.hpp>

#include <string>
#include <vector>

#include "ai_scene.h"
#include "game/enemies/ai/ai_behavior.h"
#include "game/enemies/ai/nav_mesh_movement_controller.h"
#include "game/enemies/ai/player.h"
#include "game/enemies/ai/reset_movement_on_enter.h"
#include "game/enemies/ai/reset_movement_on_exit.h"
#include "platform/nav/nav_mesh_agent.h"

namespace triform::ai_test {
namespace {

// Drives AI states by switching their component on and off, and checks what follows through one
// journal shared by the states and their hooks. A PatrolState writes its entry, its delayed shout
// and the end of its march; the WatchingHooks on the same enemy write what they see of it.
// Comparing the whole vector therefore checks order, count and the absence of stray lines at once.
// The journal outlives a single test, so the fixture's constructor empties it before each one.
std::vector<std::string> journal;

// A state that keeps a delayed call and a routine going while it is entered.
class PatrolState : public AIBehavior {
  public:
    static void reflect(TypeBuilder<PatrolState>& t) {
        // The name given here must match the string on_first_frame passes to invoke.
        t.inherit<AIBehavior>().op("Shout", &PatrolState::Shout);
    }
    void TransitionEnter() override {
        journal.push_back("state enter");
        AIBehavior::TransitionEnter();
    }
    void on_first_frame() override {
        // The call and the routine are both due after one second, so a test that leaves at half a
        // second catches them still pending.
        invoke("Shout", 1.0);
        start_routine("March", march());
    }
    void Shout() { journal.push_back("shout"); }

  private:
    Routine march() {
        co_await wait_seconds(1.0);
        journal.push_back("marched");
    }
};

// Records what it sees of its state when the state is entered and left.
class WatchingHook : public AITransitionBehavior {
  public:
    static void reflect(TypeBuilder<WatchingHook>&) {}
    std::string label;
    Ref<PatrolState> state;
    void TransitionEnter() override { journal.push_back(label + " enter"); }
    void TransitionExit() override {
        // is_invoking() without a name covers a delayed call of any name. If the cancelling came
        // after the exit hooks, the label would read "exit while busy" and the journal comparison
        // would fail.
        const bool busy = state && (state->is_invoking() || state->is_routine_running("March"));
        journal.push_back(label + (busy ? " exit while busy" : " exit"));
    }
};

class AIBehaviorTest : public AiScene {
  protected:
    AIBehaviorTest() {
        journal.clear();
        register_type<PatrolState>("PatrolState");
        register_type<WatchingHook>("WatchingHook");
    }

    // An enemy on the floor with an agent and a navigation controller; the state starts off.
    PatrolState& add_enemy(const glm::vec3& position) {
        SceneObject& enemy = create("Enemy");
        enemy.set_position(position);
        agent_ = &enemy.add_component<NavMeshAgent>();
        controller_ = &enemy.add_component<NavMeshMovementController>();
        auto& state = enemy.add_component<PatrolState>();
        // Switched off before start(), so the scene's start does not enter it and the test picks
        // the moment.
        state.set_enabled(false);
        // The hooks are listed in this order in transitionBehaviors, and the tests expect their
        // journal lines in the same order.
        for (const char* label : {"first", "second"}) {
            auto& hook = enemy.add_component<WatchingHook>();
            hook.label = label;
            hook.state = &state;
            state.transitionBehaviors.push_back(&hook);
        }
        return state;
    }
    NavMeshAgent* agent_ = nullptr;
    NavMeshMovementController* controller_ = nullptr;
};

TEST_F(AIBehaviorTest, EnteringSetsUpTheControllerThenRunsTheHooksInOrder) {
    add_floor();
    PatrolState& state = add_enemy({2.0f, 0.0f, 3.0f});
    state.runSpeed = 6.0f;
    state.turningSpeed = 5.0f;
    start();
    step();
    // A far target and a ban on moving give the entry something to undo: afterwards the target is
    // back at the enemy's own x 2, z 3 and moving is allowed.
    controller_->set_TargetPosition({-8.0f, 0.0f, 8.0f});
    controller_->set_CanMove(false);

    state.set_enabled(true);
    EXPECT_EQ(state.movementController.get(), controller_);
    EXPECT_FLOAT_EQ(controller_->MovementSpeed(), 6.0f);
    EXPECT_FLOAT_EQ(agent_->speed(), 6.0f);
    // The state's turning speed is in radians a second and the agent's in degrees, so 5 becomes
    // about 286.5.
    EXPECT_NEAR(agent_->angular_speed(), glm::degrees(5.0f), 0.01f);
    EXPECT_TRUE(controller_->CanMove());
    EXPECT_NEAR(controller_->TargetPosition().x, 2.0f, 0.01f);
    EXPECT_NEAR(controller_->TargetPosition().z, 3.0f, 0.01f);
    EXPECT_EQ(journal, (std::vector<std::string>{"state enter", "first enter", "second enter"}));
}

TEST_F(AIBehaviorTest, LeavingCancelsDelayedCallsAndRoutinesBeforeTheExitHooks) {
    add_floor();
    PatrolState& state = add_enemy({0.0f, 0.0f, 0.0f});
    start();
    state.set_enabled(true);
    step_seconds(0.5);
    ASSERT_TRUE(state.is_invoking("Shout"));
    ASSERT_TRUE(state.is_routine_running("March"));
    // Drops the entry lines, leaving only what is written from the exit on.
    journal.clear();

    state.set_enabled(false);
    // Half a second has passed already, so the shout and the march would come due half a second
    // into this wait. Either one surviving the exit would add its line to the journal.
    step_seconds(1.5);
    EXPECT_EQ(journal, (std::vector<std::string>{"first exit", "second exit"}));
}

TEST_F(AIBehaviorTest, AStateListedBeforeItsControllerStillSetsTheAgentsSpeeds) {
    add_floor();
    SceneObject& enemy = create("Enemy");
    auto& state = enemy.add_component<PatrolState>();  // entered as the scene starts
    // Set before start(), because the entry that passes it on to the agent happens during the
    // start.
    state.runSpeed = 8.0f;
    auto& agent = enemy.add_component<NavMeshAgent>();
    auto& controller = enemy.add_component<NavMeshMovementController>();
    start();
    EXPECT_EQ(state.movementController.get(), &controller);
    EXPECT_FLOAT_EQ(agent.speed(), 8.0f);
    // turningSpeed is not set in this test, so the 5 is the state's default.
    EXPECT_NEAR(agent.angular_speed(), glm::degrees(5.0f), 0.01f);
}

TEST_F(AIBehaviorTest, AStateWithoutAControllerStillEntersAndLeaves) {
    SceneObject& loner = create("Loner");
    auto& state = loner.add_component<PatrolState>();
    start();
    step_seconds(0.2);
    state.set_enabled(false);
    EXPECT_FALSE(state.movementController);
    // No hooks are attached and 0.2 seconds is too short for the shout or the march, so entering
    // leaves the only line.
    EXPECT_EQ(journal, (std::vector<std::string>{"state enter"}));
}

TEST_F(AIBehaviorTest, ResetHooksHoldTheActorOnEnterOrOnExit) {
    for (const bool on_enter : {true, false}) {
        SceneObject& actor = create(on_enter ? "HeldOnEnter" : "HeldOnExit");
        actor.set_position({4.0f, 0.0f, 4.0f});
        auto& controller = actor.add_component<NavMeshMovementController>();
        AITransitionBehavior* hook = nullptr;
        if (on_enter) {
            hook = &actor.add_component<ResetMovementOnEnter>();
        } else {
            hook = &actor.add_component<ResetMovementOnExit>();
        }
        controller.set_TargetPosition({9.0f, 0.0f, 9.0f});
        // Components made before start() are created when the scene starts.
        if (!controller.created()) {
            start();
        }
        hook->TransitionEnter();
        // Comparing with on_enter checks both hooks in one line: the enter hook must have moved
        // the target onto the actor, and the exit hook must have left it at (9, 0, 9).
        EXPECT_EQ(controller.TargetPosition() == actor.position(), on_enter);
        // The target is moved away again so that the exit call is judged by itself.
        controller.set_TargetPosition({9.0f, 0.0f, 9.0f});
        hook->TransitionExit();
        EXPECT_EQ(controller.TargetPosition() == actor.position(), !on_enter);
    }
}

TEST_F(AIBehaviorTest, TheLastCreatedPlayerIsTheInstance) {
    create("OldPlayer").add_component<Player>();
    auto& newest = create("NewPlayer").add_component<Player>();
    start();
    EXPECT_EQ(Player::Instance.get(), &newest);
    scene().destroy(newest.object());
    step();
    // The reference ends up empty; it does not fall back to the older player, which still exists.
    EXPECT_FALSE(Player::Instance);
}

}  // namespace
}  // namespace triform::ai_test
