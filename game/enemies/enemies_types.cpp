/*
 * Ties type-name strings to the behaviour classes used by enemies, so that adding a class here
 * takes both its include and a line in the function below.
 */
#include "game/enemies/enemies_types.h"

#include "game/enemies/agent_trafficc.h"
#include "game/enemies/ai/ai_types.h"
#include "game/enemies/arrow_direction.h"
#include "game/enemies/attack_controller.h"
#include "game/enemies/battle_behavior.h"
#include "game/enemies/enemy_handler.h"
#include "game/enemies/enemy_script.h"
#include "game/enemies/forwod.h"
#include "game/enemies/frwd.h"
#include "game/enemies/nearest_target.h"
#include "game/enemies/object_trow.h"
#include "game/enemies/particl_detec.h"
#include "game/enemies/path_trafficc.h"
#include "game/enemies/radar_marker.h"
#include "game/enemies/radar_system.h"
#include "game/enemies/trailor_script.h"
#include "game/enemies/trailorenembulle_tscript.h"

namespace triform {

// The AI types are registered first, through their own function. Each string repeats its class
// name letter for letter, unusual spelling and case included, so frwd and Forwod are two separate
// entries. Keep the string and the template argument in step when a class is renamed.
void register_enemies_types() {
    register_ai_types();
    register_type<EnemyScript>("EnemyScript");
    register_type<EnemyHandler>("EnemyHandler");
    register_type<BattleBehavior>("BattleBehavior");
    register_type<AttackController>("AttackController");
    register_type<PathTrafficc>("PathTrafficc");
    register_type<AgentTrafficc>("AgentTrafficc");
    register_type<Forwod>("Forwod");
    register_type<frwd>("frwd");
    register_type<trailorScript>("trailorScript");
    register_type<trailorenembulleTsCRIPT>("trailorenembulleTsCRIPT");
    register_type<ObjectTrow>("ObjectTrow");
    register_type<ParticlDetec>("ParticlDetec");
    register_type<ArrowDirection>("ArrowDirection");
    register_type<NearestTarget>("NearestTarget");
    register_type<RadarSystem>("RadarSystem");
    register_type<RadarMarker>("RadarMarker");
}

}  // namespace triform
