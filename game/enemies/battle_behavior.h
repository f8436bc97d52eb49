#pragma once
// The AI state in which an enemy robot fights the player: it turns to the player every frame
// and, every 0.15 s, decides between idling, walking closer and standing to shoot. The enemy's
// death disables it.
#include <vector>

#include "game/enemies/ai/ai_behavior.h"
#include "platform/anim/animation.h"
#include "platform/core/object_ref.h"
#include "platform/core/type_builder.h"

namespace triform {

class EnemyHandler;
class EnemyScript;
class NavMeshAgent;

class BattleBehavior : public AIBehavior {
  public:
    static void reflect(TypeBuilder<BattleBehavior>& t);

    // Beyond this the enemy is not engaged at all, whatever desiredAttackDistance says.
    static constexpr float kEngagementRadius = 40.0f;
    static constexpr double kCheckInterval = 0.15;
    // The body turns towards the player by at most this many radians per second.
    static constexpr float kFacingRadiansPerSecond = 2.0f;

    // At this distance or closer the enemy stops walking and fires.
    float desiredAttackDistance = 40.0f;
    // Every "Player"-tagged object on the enemy's first frame.
    std::vector<ObjectRef> Players;
    ObjectRef Target;

    void on_first_frame() override;
    void on_frame() override;

    void TransitionEnter() override;

    void ListPlayers();
    void FacePlayer();
    void CheckPosition();

  private:
    EnemyHandler* gun() const;
    Animation* clips() const;
    bool is_submarine() const;
    bool is_engaged(float distance) const;

    // Found by name once, then kept while they live and keep their names (the turn runs
    // every frame for every enemy).
    mutable Ref<EnemyHandler> gun_;
    mutable Ref<Animation> clips_;
};

}  // namespace triform
