#pragma once
// The enemy of the combat tests and its builder. Kept apart from the game fixture's unit:
// the animation clip types and the input types share a name.
#include <glm/vec3.hpp>
#include <string>

#include "platform/core/object_ref.h"

namespace triform {

class Animation;
class BattleBehavior;
class EnemyScript;
class Image;
class Scene;

struct TestEnemy {
    ObjectRef root;
    EnemyScript* script = nullptr;
    Image* bar = nullptr;
    Animation* clips = nullptr;
    BattleBehavior* battle = nullptr;
    ObjectRef cube;
};

// An enemy robot (or, by name, an enemy submarine): a 2-unit box body tagged "enemy" with a
// full health bar, a model holding the clip "death" and the battle behaviour.
TestEnemy make_test_enemy(Scene& scene, const std::string& name, glm::vec3 position);
bool is_clip_playing(const Animation* clips, const std::string& clip);

}  // namespace triform
