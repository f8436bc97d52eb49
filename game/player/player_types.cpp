/*
 * Ties the player behaviours to the names they are registered under, in one function that has to
 * be called before those names can be used.
 */
#include "game/player/player_types.h"

#include "game/player/bullet_control.h"
#include "game/player/bullet_flight.h"
#include "game/player/dummyrotateshark.h"
#include "game/player/effect_lifetime.h"
#include "game/player/laser_script.h"
#include "game/player/missel_script.h"
#include "game/player/missle_script_water.h"
#include "game/player/robot_handler.h"
#include "game/player/shark.h"
#include "game/player/shark_movement.h"
#include "game/player/submar_handler.h"
#include "game/player/transform_script.h"
#include "game/player/water_trigger.h"

namespace triform {

// The names are written out as text, so renaming a class does not change its registered name. A
// new behaviour needs its header included above and its own line here. The parts inside
// RobotHandler, such as RobotBodies, are not behaviours and have no entry.
void register_player_types() {
    register_type<WaterTrigger>("WaterTrigger");
    register_type<TransformScript>("TransformScript");
    register_type<RobotHandler>("RobotHandler");
    register_type<MisselScript>("MisselScript");
    register_type<MissleScriptWater>("MissleScriptWater");
    register_type<LaserScript>("LaserScript");
    register_type<BulletControl>("BulletControl");
    register_type<BulletFlight>("BulletFlight");
    register_type<EffectLifetime>("EffectLifetime");
    register_type<SharkMovement>("SharkMovement");
    register_type<Shark>("Shark");
    register_type<dummyrotateshark>("dummyrotateshark");
    register_type<SubmarHandler>("SubmarHandler");
}

}  // namespace triform
