/*
 * Registers the AI framework's behaviour classes with the engine's type registry, each under a
 * name spelled like its class. The sequence of calls is the one thing to keep: a type whose
 * reflect function inherits from another must come after it, because the base's fields and
 * operations are copied at that point. General bases therefore lead, and concrete controllers,
 * hooks, sensors and patrols follow.
 */
#include "game/enemies/ai/ai_types.h"

#include "game/enemies/ai/actor_movement_controller.h"
#include "game/enemies/ai/ai_behavior.h"
#include "game/enemies/ai/enemy_patrol_behavior.h"
#include "game/enemies/ai/grazing_behavior.h"
#include "game/enemies/ai/nav_mesh_movement_controller.h"
#include "game/enemies/ai/patrol_behavior.h"
#include "game/enemies/ai/patrol_root.h"
#include "game/enemies/ai/player.h"
#include "game/enemies/ai/proximity_sensor.h"
#include "game/enemies/ai/reset_movement_on_enter.h"
#include "game/enemies/ai/reset_movement_on_exit.h"
#include "game/enemies/ai/root_motion_movement_controller.h"
#include "game/enemies/ai/sensor_triggered_behavior_manager.h"
#include "game/enemies/ai/vision_cone_sensor.h"

namespace triform {

void register_ai_types() {
    // The abstract bases first: the kinds built on them copy their fields and operations.
    register_type<AIBehavior>("AIBehavior");
    register_type<ActorMovementController>("ActorMovementController");
    register_type<AITransitionBehavior>("AITransitionBehavior");
    register_type<Sensor>("Sensor");
    register_type<NavMeshMovementController>("NavMeshMovementController");
    register_type<RootMotionMovementController>("RootMotionMovementController");
    register_type<ResetMovementOnEnter>("ResetMovementOnEnter");
    register_type<ResetMovementOnExit>("ResetMovementOnExit");
    register_type<ProximitySensor>("ProximitySensor");
    register_type<VisionConeSensor>("VisionConeSensor");
    register_type<Player>("Player");
    register_type<PatrolRoot>("PatrolRoot");
    // PatrolBehavior before the patrol kind built on it.
    register_type<PatrolBehavior>("PatrolBehavior");
    // Its reflect function calls inherit<PatrolBehavior>, so moving this line above the previous
    // registration would leave nothing to copy from. A new kind built on this one belongs below
    // it.
    register_type<EnemyPatrolBehavior>("EnemyPatrolBehavior");
    register_type<GrazingBehavior>("GrazingBehavior");
    register_type<SensorTriggeredBehaviorManager>("SensorTriggeredBehaviorManager");
}

}  // namespace triform
