#pragma once
// An enemy's life: health bar, damage from the player's projectiles, death routine; steers and
// fires an enemy submarine.
#include <vector>

#include "game/common/strike_target.h"
#include "platform/audio/audio_source.h"
#include "platform/core/behaviour.h"
#include "platform/core/collision_info.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"

namespace triform {

class Image;

class EnemyScript : public Behaviour, public StrikeTarget {
  public:
    static void reflect(TypeBuilder<EnemyScript>& t);

    // The player's form objects "Robot", "submarine", "robotShark".
    std::vector<ObjectRef> playerr;
    // Model whose clip player holds "death".
    ObjectRef enemyrobo;
    // Destroyed when the enemy dies.
    ObjectRef cube;
    // Carries the fill image of the remaining life.
    ObjectRef enemyhealthbar;
    // Optional.
    ObjectRef explosionSubmarine;
    // Optional.
    ObjectRef explosionlandEnemy;
    // Enemy submarine's hull.
    ObjectRef subamrinePolyMesh;
    // Optional.
    Ref<AudioSource> exlosionsoun;
    // Optional: played on every hit that lands (bullets, missiles, lasers, punch, landing).
    Ref<AudioSource> hitsound;
    // Optional: played as an enemy robot falls.
    Ref<AudioSource> deathsound;
    bool isdead = false;
    float enemyhealth = 100.0f;
    // Points of one assault-rifle hit.
    float decreaseHealth = 10.0f;
    // Last distance of an enemy submarine to its target.
    float distance = 0.0f;

    void take_strike(float bar_drop, float health_factor) override;

    void on_frame() override;
    void on_collision_begin(const CollisionInfo& collision) override;
    void on_trigger_begin(const CollisionInfo& collision) override;

  private:
    // The fill image on enemyhealthbar (or below it), or null.
    Image* health_bar() const;
    // Turn towards, approach and fire at the player's active form (enemy submarines).
    void pursue_player();
    // The frame the bar is found empty: dead for good, cube gone, death routine started.
    void check_death();
    // Damage by the projectile's tag and name.
    void take_hit(const ObjectRef& projectile);
    void play_hit_sound();
    // Death animation or explosion, then count the kill and destroy the enemy.
    Routine dead();
};

}  // namespace triform
