#pragma once
// A vehicle of the background traffic: drives its path's waypoints in a loop, pauses 3 s
// after bumping into the player or an enemy, and explodes and leaves under a player
// missile.
#include <string>
#include <vector>

#include "game/enemies/path_trafficc.h"
#include "platform/core/behaviour.h"
#include "platform/core/object_ref.h"
#include "platform/core/type_builder.h"

namespace triform {

class AgentTrafficc : public Behaviour {
  public:
    static void reflect(TypeBuilder<AgentTrafficc>& t);

    static constexpr double kBumpPauseSeconds = 3.0;
    static constexpr double kExplosionSeconds = 2.0;

    Ref<PathTrafficc> path;
    // A waypoint is reached when the squared distance to it is at most this.
    float ReachDistance = 1.0f;
    // Units per second.
    float speed = 5.0f;
    // Turning rate factor: the fraction of the turn towards the waypoint per second.
    float rot = 10.0f;
    // The waypoint being driven to.
    int CurrNodeID = 0;
    // Shown when a missile hits.
    ObjectRef explosion;
    // The vehicle stands still.
    bool stop = false;

    // The next waypoint; the next frame wraps past the last.
    void ChangeDestNode() { ++CurrNodeID; }
    // Start the routines by name (bumps and the missile start them too).
    void EnableMovement();
    void dEStroy();

    void on_first_frame() override;
    void on_frame() override;
    void on_collision_begin(const CollisionInfo& collision) override;
    void on_collision_end(const CollisionInfo& collision) override;
    void check(std::vector<std::string>& problems) const;

  private:
    Routine enable_movement();
    Routine destroy_routine();

    bool reported_ = false;
};

}  // namespace triform
