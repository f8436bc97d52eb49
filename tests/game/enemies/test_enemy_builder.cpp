// Builds the enemies of the combat tests.
#include "game/enemies/test_enemy.h"

#include "game/enemies/battle_behavior.h"
#include "game/enemies/enemy_script.h"
#include "platform/anim/animation.h"
#include "platform/core/scene.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/ui/image.h"

namespace triform {

// Assembles an enemy under one root object and returns handles to its parts, which stay usable
// only as long as the scene keeps those objects. The script goes on last and is then wired by hand
// to the model, bar and cube made before it.
TestEnemy make_test_enemy(Scene& scene, const std::string& name, glm::vec3 position) {
    TestEnemy enemy;
    SceneObject& root = scene.create_object(name);
    root.set_tag("enemy");
    root.set_position(position);
    root.add_component<BoxCollider>().size = glm::vec3(2.0f);
    enemy.battle = &root.add_component<BattleBehavior>();
    SceneObject& model = scene.create_object("model", &root);
    enemy.clips = &model.add_component<Animation>();
    // With automatic play off, a clip reported by is_clip_playing was started by code.
    enemy.clips->playAutomatically = false;
    AnimationClip death;
    death.name = "death";
    death.length = 1.0f;
    // Two keys, (0, 0, 0) at time 0 and (90, 0, 0) at time 1, span the clip's whole length.
    death.tracks.push_back({"", TrackProperty::Rotation, {{0.0f, {0, 0, 0}}, {1.0f, {90, 0, 0}}}});
    enemy.clips->clips.push_back(death);
    SceneObject& bar = scene.create_object("enemyhealthbar", &root);
    enemy.bar = &bar.add_component<Image>();
    SceneObject& cube = scene.create_object("cube", &root);
    enemy.cube = &cube;
    enemy.script = &root.add_component<EnemyScript>();
    enemy.script->enemyrobo = &model;
    enemy.script->enemyhealthbar = &bar;
    enemy.script->cube = &cube;
    enemy.root = &root;
    return enemy;
}

bool is_clip_playing(const Animation* clips, const std::string& clip) {
    // A null pointer counts as not playing, so the null test must come first.
    return clips != nullptr && clips->is_playing(clip);
}

}  // namespace triform
