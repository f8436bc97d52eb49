// The game test context starts a scene with every module installed.
#include <gtest/gtest.h>

#include "game/player/water_trigger.h"
#include "support/game_fixture.h"

namespace triform {
namespace {

TEST_F(GameFixture, StartsASceneWithGameBehaviours) {
    SceneObject& water = create("Water");
    water.add_component<WaterTrigger>();
    start();
    step_seconds(0.1);
    EXPECT_FALSE(WaterTrigger::activesunbtn);
}

}  // namespace
}  // namespace triform
