#pragma once
// Game tests of enemies and projectiles: the game fixture with the render components and the
// small combat content of the tests (bullet, missile, laser and flash templates), the shared
// flags at their level-start values, and builders for enemies and contact probes.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/common/find_object.h"
#include "game/enemies/battle_behavior.h"
#include "game/enemies/enemy_handler.h"
#include "game/enemies/enemy_script.h"
#include "game/enemies/test_enemy.h"
#include "game/flow/general.h"
#include "game/player/transform_script.h"
#include "game/player/water_trigger.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/render_module.h"
#include "platform/ui/image.h"
#include "support/game_fixture.h"

namespace triform {

class CombatFixture : public GameFixture {
  protected:
    CombatFixture() {
        std::vector<std::string> errors;
        content_ =
            ContentCatalog::open(std::string(TRIFORM_TEST_DATA_DIR) + "/game/combat", errors);
        EXPECT_TRUE(content_ != nullptr) << testing::PrintToString(errors);
        engine().set_content(content_.get());
    }

    // An enemy robot (or, by name, an enemy submarine): a 2-unit box body tagged "enemy" with
    // a full health bar, a model holding the clip "death" and the battle behaviour.
    TestEnemy make_enemy(const std::string& name = "enemyRobot", glm::vec3 position = {0, 1, 0}) {
        return make_test_enemy(scene(), name, position);
    }

    // A body that game code moves into contact: it reaches the enemy at `target` in the next
    // physics step, as a projectile of that tag and name would.
    ObjectRef probe(const std::string& name, const std::string& tag, glm::vec3 target,
                    bool trigger = false) {
        SceneObject& body = scene().create_object(name);
        body.set_tag(tag);
        body.set_position(target + glm::vec3(0, 0, -20));
        auto& sphere = body.add_component<SphereCollider>();
        sphere.radius = 0.2f;
        sphere.set_trigger(trigger);
        pending_probes_.push_back(&body);
        return &body;
    }
    // Moves every pending probe onto its target and runs frames until the physics has seen
    // the contact.
    void strike(glm::vec3 target = {0, 1, -0.9f}) {
        step();
        for (const ObjectRef& p : pending_probes_) {
            if (p) {
                p->set_position(target);
            }
        }
        pending_probes_.clear();
        step_physics();
    }
    // Frames until at least one physics step has run.
    void step_physics() {
        const double before = engine().time().fixed_time;
        for (int i = 0; i < 4 && engine().time().fixed_time == before; ++i) {
            step();
        }
    }

    // Spawns a template facing +z at `from` and steps until it is spent (inactive or gone),
    // at most `max_seconds`.
    ObjectRef shoot(const std::string& template_name, glm::vec3 from = {0, 1, -6},
                    double max_seconds = 1.0) {
        ObjectRef shot = scene().spawn(template_name, from, glm::quat(1, 0, 0, 0));
        EXPECT_TRUE(shot) << template_name;
        for (double t = 0; t < max_seconds && shot && shot->active_in_hierarchy(); t += 1.0 / 60) {
            step();
        }
        return shot;
    }

  private:
    std::unique_ptr<ContentCatalog> content_;
    std::vector<ObjectRef> pending_probes_;
};

}  // namespace triform
