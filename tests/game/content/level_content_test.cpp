// Every level of the campaign as built from content/: it loads cleanly, holds every object, tag
// and resource the behaviours look up by name, binds its buttons to operations that exist,
// places its enemies out of reach of the start, and runs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <vector>

#include "game/common/find_object.h"
#include "game/enemies/enemy_handler.h"
#include "game/enemies/enemy_script.h"
#include "game/flow/general.h"
#include "game/player/robot_handler.h"
#include "game/player/water_trigger.h"
#include "platform/core/json_file.h"
#include "platform/core/log.h"
#include "platform/nav/navigation_system.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics_queries.h"
#include "platform/physics/primitive_colliders.h"
#include "platform/render/render_module.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/screen_element.h"
#include "platform/ui/text.h"
#include "support/game_fixture.h"

namespace triform {
namespace {

// Goes depth first, visiting a parent before its children. It descends by child index and never
// asks whether an object is active, so hidden subtrees are visited too. A null object is a no-op,
// which lets callers pass a failed lookup straight in.
void walk(SceneObject* object, const std::function<void(SceneObject&)>& visit) {
    if (object == nullptr) {
        return;
    }
    visit(*object);
    for (std::size_t i = 0; i < object->child_count(); ++i) {
        walk(object->child(i), visit);
    }
}

// Every object of the scene, inactive ones included.
std::vector<SceneObject*> all_objects(const Scene& scene) {
    // The pointers are borrowed from the scene. They are good for reading straight away, not for
    // keeping across a step that may destroy objects.
    std::vector<SceneObject*> out;
    for (SceneObject* root : scene.roots()) {
        walk(root, [&](SceneObject& o) { out.push_back(&o); });
    }
    return out;
}

// Reads the log by draining it, so what a test sees depends on where the last drain stood: the
// tests drop one drain's result to open a fresh window, then call this to collect the errors
// logged since. Lines of other levels are discarded on the way.
std::vector<std::string> errors_in_log() {
    std::vector<std::string> out;
    for (const log::Line& line : log::drain_recorded()) {
        if (line.level == log::Level::Error) {
            out.push_back(line.text);
        }
    }
    return out;
}

// The level intro's length plus a frame's margin.
constexpr double kIntroSeconds = 8.6;

// Runs each test once per campaign level, with the scene name as the parameter. Tests that use
// level_ or below_level() must call load_level() first; the build test does without it, because it
// makes its own scenes.
class LevelContent : public GameFixture, public testing::WithParamInterface<const char*> {
  protected:
    LevelContent() {}

    // Brings the level to the point where play begins: check that the catalog has the scene, load
    // it, get past a welcome panel if one is up, wait out the intro and find the level root. It
    // returns void because the ASSERT macros leave the function with a plain return.
    void load_level() {
        std::vector<std::string> errors;
        auto catalog = ContentCatalog::open(TRIFORM_CONTENT_DIR, errors);
        ASSERT_NE(catalog, nullptr) << testing::PrintToString(errors);
        ASSERT_TRUE(catalog->has_scene(GetParam()));
        // Drained before the load, not after it, so that errors logged while loading and during
        // the intro are still in the log when a test reads it.
        log::drain_recorded();
        load_scene(GetParam());
        step();
        // Levels 4 and 5 hold their intro behind a panel until the player closes it.
        if (SceneObject* go = scene().find_path("WelcomeCanvas/WellDonePanel/Box/GoButton");
            go != nullptr && go->active_in_hierarchy()) {
            // Clicked only when the button exists and is really on screen. In the other levels the
            // condition is false and the intro is already running. The click has to come before
            // the wait below, since a held intro would otherwise not have had its full time.
            go->get_component<Button>()->fire(ButtonEvent::Click);
        }
        step_seconds(kIntroSeconds);  // the intro switches the play area on
        level_ = FindObject::Find(find("PlayerRig"), "level");
        ASSERT_NE(level_, nullptr);
    }

    // Searches from the level root, not the whole scene, and gives null when nothing matches,
    // which the tests compare against. It depends on level_, so it is of use only after
    // load_level().
    SceneObject* below_level(std::string_view name) { return FindObject::Find(level_, name); }
    // Inside the lake's trigger volume (its box, which is not turned).
    bool water_volume_contains(glm::vec3 point) {
        SceneObject* water = find("Water");
        auto* box = water != nullptr ? water->get_component<BoxCollider>() : nullptr;
        if (box == nullptr) {
            return false;
        }
        // Moves the point into the box's own frame by subtracting the object's position and the
        // collider's offset. Rotation and scale are left out, so the lake object must have
        // neither. With a size of 10 along x, a local x from -5 to 5 counts as inside, edges
        // included.
        const glm::vec3 local = point - water->position() - box->center;
        return std::abs(local.x) <= box->size.x / 2 && std::abs(local.y) <= box->size.y / 2 &&
               std::abs(local.z) <= box->size.z / 2;
    }

    // Root of the play area, borrowed from the scene and set by load_level(); null until then.
    SceneObject* level_ = nullptr;
};

TEST_P(LevelContent, SceneAndEveryTemplateBuildWithoutErrors) {
    // The same list collects messages from opening the catalog and from building the scene, so a
    // message from either step fails the emptiness check below even when the call itself
    // succeeded.
    std::vector<std::string> errors;
    auto catalog = ContentCatalog::open(TRIFORM_CONTENT_DIR, errors);
    ASSERT_NE(catalog, nullptr) << testing::PrintToString(errors);
    auto scene = engine().make_scene(GetParam());
    EXPECT_TRUE(catalog->build_scene(*scene, GetParam(), errors));
    EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
    // Every template of the build on its own, as a spawn builds it.
    for (const std::string& name : catalog->template_names()) {
        // A new scene and a new error list for each template keep the results apart: a failure is
        // reported under the name of the template that caused it, and the loop goes on to the
        // next.
        auto scratch = engine().make_scene("scratch");
        std::vector<std::string> template_errors;
        EXPECT_NE(catalog->build_template(*scratch, name, nullptr, template_errors), nullptr)
            << name;
        EXPECT_TRUE(template_errors.empty())
            << name << ": " << testing::PrintToString(template_errors);
    }
}

TEST_P(LevelContent, HoldsTheObjectsTheBehavioursFindByName) {
    load_level();
    // EXPECT inside the loop lets one run report all missing names together. The spellings are the
    // ones used in the content and must match it letter for letter, odd ones included.
    for (const char* name : {"General",
                             "RobotHandler",
                             "GameOverManager",
                             "MainCanvas",
                             "Idle",
                             "SciFiWarriorHP",
                             "Robot1",
                             "joystickRobot",
                             "zoomjiystick",
                             "joysticck",
                             "joystickSubmarine",
                             "TouchPad",
                             "TransformController",
                             "RobotCanvas",
                             "SharkCanvas",
                             "CanvasSub",
                             "Robot",
                             "robotShark",
                             "submarine",
                             "MiniMapCircle",
                             "sounds"}) {
        EXPECT_NE(below_level(name), nullptr) << name << " below level";
    }
    // Looked up from the scene, not below the level root, so it may sit anywhere.
    EXPECT_NE(scene().find("OrvanAd"), nullptr);

    struct Within {
        const char* parent;
        const char* child;
    };
    // Names such as "Cube" occur under several parents, so a search from the level root could not
    // tell which one it found. Each pair is therefore searched for from its own parent.
    for (const Within& w : std::vector<Within>{{"MainCanvas", "CoinCounter (1)"},
                                               {"MiniMapCircle", "MiniMapCanvas2D"},
                                               {"sounds", "gunshot"},
                                               {"sounds", "run"},
                                               {"sounds", "waalk"},
                                               {"SciFiWarriorHP", "group5"},
                                               {"SciFiWarriorHP", "Chest"},
                                               {"Robot", "RobotCanvas"},
                                               {"robotShark", "SharkCanvas"},
                                               {"submarine", "CanvasSub"},
                                               {"Robot", "Cube"},
                                               {"robotShark", "Cube"},
                                               {"submarine", "Cube"}}) {
        SceneObject* parent = below_level(w.parent);
        // Fatal, because the next line searches below this parent.
        ASSERT_NE(parent, nullptr) << w.parent;
        EXPECT_NE(FindObject::Find(parent, w.child), nullptr) << w.parent << "/" << w.child;
    }

    // Each body's gun holder has exactly the four gun models, named as the stored guns.
    for (const char* body : {"Idle", "SciFiWarriorHP", "Robot1"}) {
        SceneObject* holder = FindObject::Find(below_level(body), "GunHolder");
        ASSERT_NE(holder, nullptr) << body;
        std::vector<std::string> guns;
        for (std::size_t i = 0; i < holder->child_count(); ++i) {
            guns.push_back(holder->child(i)->name());
        }
        // Comparing whole lists checks order and number as well as names: a fifth child under the
        // holder, or two guns swapped, fails just as a missing gun does.
        EXPECT_EQ(guns, (std::vector<std::string>{"Assault Rifle", "Heavy Gun", "Rail Gun",
                                                  "Plasma Gun"}))
            << body;
    }
    // The Titan body starts shown, the other two hidden.
    EXPECT_TRUE(below_level("Idle")->active_in_hierarchy());
    // active_self() asks for the object's own switch, so these bodies must be off themselves and
    // not merely sit under a hidden parent. The shown body is checked through the hierarchy
    // instead, which needs its parents on as well.
    EXPECT_FALSE(below_level("SciFiWarriorHP")->active_self());
    EXPECT_FALSE(below_level("Robot1")->active_self());
}

TEST_P(LevelContent, TagsPlayerEnemiesAndJoysticks) {
    load_level();
    const auto players = scene().find_all_with_tag("Player");
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(players[0]->name(), "Robot");
    EXPECT_NE(players[0]->get_component<CharacterController>(), nullptr);
    EXPECT_EQ(players[0]->layer(), 0);

    const auto enemies = scene().find_all_with_tag("enemy");
    // GetParam() is a C string, and == on two of those would compare addresses. The string_view
    // makes it compare the text.
    const bool first_level = std::string_view(GetParam()) == "1";
    // At least six enemies are required in each level; only the first also has an upper limit, so
    // its count must be 6, 7 or 8.
    EXPECT_GE(enemies.size(), 6u);
    if (first_level) {
        EXPECT_LE(enemies.size(), 8u);
    }
    int submarines = 0;
    // Submarines are told apart by object name alone, so an enemy submarine under another name
    // would be held to the land robots' rules below.
    auto is_submarine = [](const SceneObject* o) { return o->name() == "enemySubmarine"; };
    for (SceneObject* enemy : enemies) {
        // Out of range of the start (an enemy engages within 40 units, a submarine within
        // 45), so the player is not under fire the moment play begins; inside the fences. In
        // the first level they are also far enough from the others of their kind to be met
        // one at a time (robots fire only on land, submarines only in water); later levels
        // have groups.
        const bool submarine = is_submarine(enemy);
        submarines += submarine ? 1 : 0;
        // Measured from the world origin, which stands for the player's start, and in three
        // dimensions, so depth below the surface counts too.
        const float distance = glm::length(enemy->position());
        EXPECT_GT(distance, submarine ? 45.0f : 40.0f) << enemy->name();
        EXPECT_LT(distance, 150.0f) << enemy->name();
        for (SceneObject* other : enemies) {
            // Only pairs of the same kind are compared, and an enemy is not compared with itself.
            // Two robots 35 units apart fail the limit of 40, while two submarines 35 apart pass
            // theirs of 30.
            if (first_level && other != enemy && is_submarine(other) == submarine) {
                EXPECT_GT(glm::distance(enemy->position(), other->position()),
                          submarine ? 30.0f : 40.0f)
                    << enemy->name() << " and " << other->name();
            }
        }
        auto* script = enemy->get_component<EnemyScript>();
        ASSERT_NE(script, nullptr) << enemy->name();
        EXPECT_EQ(script->playerr.size(), 3u) << enemy->name();
        // Fatal because the next line goes through the reference to reach the Image, whose fill is
        // the enemy's health.
        ASSERT_TRUE(script->enemyhealthbar) << enemy->name();
        EXPECT_NE(script->enemyhealthbar->get_component<Image>(), nullptr);
        if (submarine) {
            // The submarine's gun is "Cube"; its hull hides in its explosion.
            SceneObject* gun = FindObject::Find(enemy, "Cube");
            ASSERT_NE(gun, nullptr) << enemy->path();
            EXPECT_NE(gun->get_component<EnemyHandler>(), nullptr) << enemy->path();
            EXPECT_TRUE(script->subamrinePolyMesh) << enemy->path();
            EXPECT_TRUE(script->explosionSubmarine) << enemy->path();
            EXPECT_TRUE(water_volume_contains(enemy->position())) << enemy->path();
        } else {
            // Land robots use the name "Cubee" where submarines use "Cube". The two spellings are
            // different names in the content and must not be merged.
            EXPECT_NE(FindObject::Find(enemy, "Cubee"), nullptr) << enemy->name();
            EXPECT_NE(FindObject::Find(enemy, "Robot 1"), nullptr) << enemy->name();
        }
    }
    if (first_level) {
        EXPECT_EQ(submarines, 2) << "the lake holds enemy submarines";
    } else {
        EXPECT_GE(submarines, 1) << "the water forms have something to fight";
    }

    // Joysticks: the four named ones carry the tag and a knob at the lower left.
    std::vector<std::string> joysticks;
    // Goes through inactive objects as well, since the sticks of forms that are not in use are
    // expected in the list even while hidden.
    for (SceneObject* o : all_objects(scene())) {
        if (o->tag() != "joystick") {
            continue;
        }
        joysticks.push_back(o->name());
        auto* knob = o->get_component<ScreenElement>();
        ASSERT_NE(knob, nullptr) << o->name();
        EXPECT_LT(knob->position.x, 0.3f) << o->name();
        EXPECT_LT(knob->position.y, 0.3f) << o->name();
    }
    // Scene order is not part of the rule, so the names are sorted before comparing. The expected
    // list must be kept in the same byte order: "joysticck" comes first because c sorts before k.
    // An extra tagged object or a duplicate also fails.
    std::sort(joysticks.begin(), joysticks.end());
    EXPECT_EQ(joysticks, (std::vector<std::string>{"joysticck", "joystickRobot",
                                                   "joystickSubmarine", "zoomjiystick"}));
    // The Robot's and the Submarine's knobs rest where their at-rest tests expect them.
    EXPECT_FLOAT_EQ(below_level("joystickRobot")->get_component<ScreenElement>()->position.y,
                    0.1767f);
    EXPECT_FLOAT_EQ(below_level("joystickSubmarine")->get_component<ScreenElement>()->position.y,
                    0.19f);
}

TEST_P(LevelContent, CameraSetsHoldFiveCamerasWithOneShownPerSet) {
    load_level();
    auto* general = below_level("General")->get_component<General>();
    ASSERT_NE(general, nullptr);
    // One set of cameras for each of the three forms; all three must be filled to the same length.
    for (const auto* set : {&general->obj1cammarr, &general->obj2cammarr, &general->obj3cammarr}) {
        ASSERT_EQ(set->size(), 5u);
        int shown = 0;
        for (const ObjectRef& camera : *set) {
            ASSERT_TRUE(camera);
            EXPECT_NE(camera->get_component<Camera>(), nullptr) << camera->name();
            // Counts the camera's own switch, because a set may lie under a form that is hidden at
            // the moment and must still have one camera ready for when the form appears.
            shown += camera->active_self() ? 1 : 0;
        }
        EXPECT_EQ(shown, 1);
    }
    int main_cameras = 0;
    for (SceneObject* o : all_objects(scene())) {
        // Here parents count too. Each of the three sets has one camera switched on, yet only one
        // camera in the whole scene may be on once hidden parents are taken into account.
        if (o->active_in_hierarchy() && o->get_component<Camera>() != nullptr) {
            ++main_cameras;
        }
    }
    EXPECT_EQ(main_cameras, 1) << "one camera follows the Robot at a time";
}

TEST_P(LevelContent, EveryButtonBindingNamesAnExistingOperation) {
    load_level();
    int bindings = 0;
    std::vector<std::string> found_ops;
    // Hidden panels and HUDs are included, so a wrong binding shows up here even on a button that
    // is not visible at the start.
    for (SceneObject* o : all_objects(scene())) {
        auto* button = o->get_component<Button>();
        if (button == nullptr) {
            continue;
        }
        for (const auto* list :
             {&button->on_click, &button->on_pointer_down, &button->on_pointer_up}) {
            for (const ButtonBinding& b : *list) {
                ++bindings;
                // The target and its component are fatal checks because the following lines go
                // through them. A missing operation is not, so the loop can report several in one
                // run.
                ASSERT_TRUE(b.target) << o->path() << ": " << b.describe();
                // Bindings are stored as text: the component is found by its type name and the
                // operation through that type's operation table. Renaming either in code without
                // changing the content makes this test fail.
                Component* target = b.target->get_component_by_type_name(b.component);
                ASSERT_NE(target, nullptr) << o->path() << ": no " << b.component;
                EXPECT_NE(target->type_info()->find_op(b.op), nullptr)
                    << o->path() << ": " << b.component << " has no operation " << b.op;
                // Recorded as "Component.operation", the form in which the list below names them.
                found_ops.push_back(b.component + "." + b.op);
            }
        }
    }
    EXPECT_GE(bindings, 30);
    // The HUD reaches every control operation the design puts on a button.
    for (const char* op : {"RobotHandler.Firee",
                           "RobotHandler.Stopfire",
                           "RobotHandler.Punch",
                           "RobotHandler.Jump",
                           "RobotHandler.misselShoot",
                           "RobotHandler.laserShoot",
                           "RobotHandler.Zoomshoot",
                           "RobotHandler.Zoomsout",
                           "RobotHandler.FireeZoom",
                           "RobotHandler.StopfireZoom",
                           "TransformScript.SubmTrans",
                           "TransformScript.SharkTrans",
                           "TransformScript.RoboTrans",
                           "General.Pause",
                           "General.Resume",
                           "General.Hideinstruc",
                           "General.EnableShop",
                           "General.Restart",
                           "General.Home",
                           "General.Nextt",
                           "General.Rateus",
                           "General.later",
                           "General.ReviveForWatchAd",
                           "General.switchcamObj1Pointerdown",
                           "General.switchcamObj2Pointerdwon",
                           "General.switchcamObj3pointerdown",
                           "General.switchcamObj1Pointerup",
                           "SharkMovement.FireShark",
                           "SharkMovement.Stopfire",
                           "SharkMovement.misselShoot",
                           "SharkMovement.laserShoot",
                           "Shark.OperPress",
                           "Shark.OperRelesase",
                           "Shark.NichayPress",
                           "Shark.NichayRelesase",
                           "dummyrotateshark.DownPressRotate",
                           "dummyrotateshark.DownRelease",
                           "SubmarHandler.Firee",
                           "SubmarHandler.Stopfire",
                           "SubmarHandler.misselShoot",
                           "SubmarHandler.laserShoot"}) {
        // Only asks that some button somewhere in the level is bound to the operation; which
        // button it is, or which event triggers it, is not checked. The spelling must be that of
        // the registered name.
        EXPECT_NE(std::find(found_ops.begin(), found_ops.end(), op), found_ops.end()) << op;
    }
}

TEST_P(LevelContent, EveryButtonOfTheWaterFormsHudsDoesSomething) {
    load_level();
    for (const char* canvas_path : {"PlayerRig/level/TransformController/robotShark/SharkCanvas",
                                    "PlayerRig/level/TransformController/submarine/CanvasSub"}) {
        // Given by full path, so the canvas must also sit in this exact place in the tree, not
        // just somewhere below the level.
        SceneObject* canvas = find(canvas_path);
        ASSERT_NE(canvas, nullptr) << canvas_path;
        int buttons = 0;
        walk(canvas, [&](SceneObject& o) {
            auto* button = o.get_component<Button>();
            if (button == nullptr) {
                // Leaves only the visit of this object; the walk carries on with its children and
                // siblings.
                return;
            }
            ++buttons;
            // A binding for any one of the three events is enough, since a fire button may react
            // to press and release and have no click.
            EXPECT_FALSE(button->on_click.empty() && button->on_pointer_down.empty() &&
                         button->on_pointer_up.empty())
                << o.path() << " is bound to nothing";
        });
        // Pause, camera, two transformations, fire, missile, laser (and climb, dive).
        EXPECT_GE(buttons, 7) << canvas_path;
    }
}

// The way in to every enemy: a navigation path from the start, and on its last 30 units a
// place from which a level shot at the Robot's gun height reaches the enemy's body first, so
// no enemy stands behind a wall that stops the player's shots.
TEST_P(LevelContent, EveryEnemyIsReachableAndCanBeShotOnTheWayIn) {
    load_level();
    auto* navigation = scene().system<NavigationSystem>();
    ASSERT_NE(navigation, nullptr);
    const nav::NavMesh* mesh = navigation->mesh();
    ASSERT_NE(mesh, nullptr);
    // Taken after the intro, so the paths start from where the Robot really stands when play
    // begins.
    const glm::vec3 start = below_level("Robot")->position();
    constexpr float kGunHeight = 1.3f;
    for (SceneObject* enemy : scene().find_all_with_tag("enemy")) {
        const glm::vec3 target = enemy->position();
        const nav::NavPath path = mesh->find_path(start, target, {2.0f, 4.0f, 2.0f});
        // Only a complete path is accepted; one that ends short of the enemy fails here and its
        // points are not examined.
        ASSERT_EQ(path.status, nav::NavPath::Status::Complete) << enemy->name() << " unreachable";
        // Walk the path back from its end in one-unit steps.
        bool shot = false;
        float walked = 0.0f;
        // Runs from the enemy's end towards the start: a is the point nearer the enemy, b the next
        // one back. It stops at the first clear shot or once the 30-unit allowance is used up.
        for (std::size_t i = path.points.size() - 1; i > 0 && !shot && walked < 30.0f; --i) {
            const glm::vec3 a = path.points[i];
            const glm::vec3 b = path.points[i - 1];
            const float length = glm::distance(a, b);
            // The allowance is charged one unit per sample, and each segment begins with a sample
            // at its near end. A segment 2.5 long is sampled at 0, 1 and 2 and costs 3, so many
            // short segments use up the 30 sooner than their true length would.
            for (float t = 0.0f; t < length && !shot && walked < 30.0f; t += 1.0f, walked += 1.0f) {
                const glm::vec3 at = a + (b - a) * (t / std::max(length, 1e-3f));
                const glm::vec3 muzzle = at + glm::vec3(0.0f, kGunHeight, 0.0f);
                // Height is dropped so that the shot is level. An enemy standing well above or
                // below the sampled spot is therefore missed, as it would be by the player's level
                // fire.
                glm::vec3 flat = target - at;
                flat.y = 0.0f;
                // Spots closer than 4 units are passed over, which also keeps a near-zero vector
                // out of normalize. The loop's increments still run after continue, so these spots
                // count towards the 30.
                if (glm::length(flat) < 4.0f) {
                    continue;
                }
                const auto hit =
                    physics::raycast(scene(), muzzle, glm::normalize(flat), 60.0f, kAllLayers,
                                     /*ignore_triggers=*/true);
                // The hit must be on the tagged enemy object itself. A wall or another enemy in
                // between gives a different object, and the search moves one step further back.
                shot = hit && hit->object.get() == enemy;
            }
        }
        EXPECT_TRUE(shot) << enemy->name() << " cannot be shot from the way in";
    }
}

TEST_P(LevelContent, WaterVolumeReachesTheTransformButtons) {
    load_level();
    SceneObject* water = find("Water");
    ASSERT_NE(water, nullptr);
    auto* trigger = water->get_component<WaterTrigger>();
    ASSERT_NE(trigger, nullptr);
    // The size checks are fatal because the loop below indexes entries 0 and 1 of both lists.
    // Further entries are allowed but not looked at.
    ASSERT_GE(trigger->subtranbtn.size(), 2u);
    ASSERT_GE(trigger->sharktranbtn.size(), 2u);
    for (const auto* list : {&trigger->subtranbtn, &trigger->sharktranbtn}) {
        for (std::size_t i = 0; i < 2; ++i) {
            ASSERT_TRUE((*list)[i]);
            EXPECT_NE((*list)[i]->get_component<Button>(), nullptr) << (*list)[i]->path();
        }
    }
    ASSERT_TRUE(trigger->city);
    EXPECT_EQ(trigger->city->name(), "city");
    EXPECT_TRUE(trigger->watersp);
}

TEST_P(LevelContent, EveryResourceTemplateSpawnsWithItsTag) {
    load_level();
    struct Resource {
        const char* name;
        const char* tag;  // on the copy, or on one of its descendants
    };
    // Names are the keys passed to spawn. An empty tag means that only the spawn and the name are
    // checked.
    const std::vector<Resource> resources = {
        {"Assault Rifle Bullet", "playerbullet"},
        {"Heavy Gun Bullet", "playerbullet"},
        {"Rail Gun Bullet", "playerbullet"},
        {"Plasma Gun Bullet", "playerbullet"},
        {"MuzzleFlash", ""},
        {"Rail Gun MuzzleFlash", ""},
        {"Plasma Gun MuzzleFlash", ""},
        {"Robot Missile", "missle"},
        {"Robot Laser", "lassercube"},
        {"Water Missile", "missle"},
        {"Enemy Bullet", "bullet"},
        {"Shop", "Shop"},
    };
    auto* handler = below_level("RobotHandler")->get_component<RobotHandler>();
    ASSERT_NE(handler, nullptr);
    // The handler spawns by these stored names, so they have to agree with the entries in the list
    // above.
    EXPECT_EQ(handler->missel.name, "Robot Missile");
    EXPECT_EQ(handler->lazer.name, "Robot Laser");

    // Drops what loading logged, so the check at the end covers only the spawns and the one frame
    // after them.
    log::drain_recorded();
    for (const Resource& r : resources) {
        ObjectRef copy = scene().spawn(r.name, glm::vec3(0, -50, 0), glm::quat(1, 0, 0, 0));
        ASSERT_TRUE(copy) << r.name;
        // Searches for the template name within the copy's name, so a copy may carry extra text
        // around it.
        EXPECT_NE(copy->name().find(r.name), std::string::npos) << copy->name();
        // Starts true when no tag is asked for; otherwise the walk turns it true as soon as the
        // copy or something below it has the tag.
        bool tagged = std::string(r.tag).empty();
        walk(copy.get(), [&](SceneObject& o) { tagged = tagged || o.tag() == r.tag; });
        EXPECT_TRUE(tagged) << r.name << " carries no object tagged " << r.tag;
    }
    SceneObject* shop = scene().find_with_tag("Shop");
    ASSERT_NE(shop, nullptr);
    SceneObject* holder = FindObject::Find(shop, "Holder");
    ASSERT_NE(holder, nullptr);
    // Checked before the next step, so this is the state the template itself gives the shop's
    // content, not something a behaviour switched off later.
    EXPECT_FALSE(holder->active_self());
    step();
    EXPECT_EQ(errors_in_log(), std::vector<std::string>{});
}

TEST_P(LevelContent, RunsTwentySecondsWithoutErrors) {
    load_level();
    step_seconds(10.0);  // behind the instructions panel
    // Covers loading, the intro and these ten seconds, since load_level() drained the log before
    // it loaded. The later check covers only what follows this one.
    EXPECT_EQ(errors_in_log(), std::vector<std::string>{});

    // Close the instructions as the player would, then play on.
    SceneObject* close = FindObject::Find(below_level("InstructionsPanel"), "CloseButton");
    ASSERT_NE(close, nullptr);
    close->get_component<Button>()->fire(ButtonEvent::Click);
    step_seconds(10.0);
    EXPECT_EQ(errors_in_log(), std::vector<std::string>{});
    EXPECT_NE(scene().find_with_tag("Shop"), nullptr) << "closing the instructions opens the shop";
    // With 7 enemies the label must read "0 / 7". This also requires that none was destroyed
    // during the run, in which the player does nothing.
    EXPECT_EQ(below_level("EnemyCounter")->find_child("Label")->get_component<Text>()->text,
              "0 / " + std::to_string(scene().find_all_with_tag("enemy").size()));
}

TEST_P(LevelContent, PlaysTheRobotHudWithoutErrors) {
    load_level();
    FindObject::Find(below_level("InstructionsPanel"), "CloseButton")
        ->get_component<Button>()
        ->fire(ButtonEvent::Click);
    step_seconds(1.0);
    SceneObject* hud = below_level("RobotCanvas");
    // Looks the button up by name on each press and sends it one event directly, without going
    // through touch input or a screen position.
    auto press = [&](const char* name, ButtonEvent event) {
        SceneObject* button = FindObject::Find(hud, name);
        ASSERT_NE(button, nullptr) << name;
        button->get_component<Button>()->fire(event);
    };
    auto bullets_in_flight = [&] {
        int count = 0;
        for (SceneObject* o : all_objects(scene())) {
            // The condition adds 1 or 0. Bullets that are inactive, themselves or through a
            // parent, are not in flight and do not count.
            count += o->active_in_hierarchy() &&
                     o->name().find("Assault Rifle Bullet") != std::string::npos;
        }
        return count;
    };

    press("FireButton", ButtonEvent::PointerDown);
    step_seconds(0.5);
    EXPECT_GT(bullets_in_flight(), 0);
    press("FireButton", ButtonEvent::PointerUp);
    // Half a second longer than a bullet's life, so even one fired just before the release has
    // ended by the count below.
    step_seconds(1.5);
    EXPECT_EQ(bullets_in_flight(), 0) << "bullets end a second after they leave the gun";

    for (const char* name : {"MissileButton", "LaserButton", "CameraButton", "PunchButton"}) {
        // All three events are sent in the order of a real tap, so the test works whichever of
        // them the button is bound to.
        press(name, ButtonEvent::PointerDown);
        press(name, ButtonEvent::Click);
        press(name, ButtonEvent::PointerUp);
        step_seconds(3.0);
    }
    press("JumpButton", ButtonEvent::Click);
    // Gives the jump time to finish before zooming; the height check at the end relies on the
    // Robot having landed.
    step_seconds(6.0);
    press("ZoomButton", ButtonEvent::Click);
    step_seconds(1.0);
    press("ZoomOutButton", ButtonEvent::Click);
    step_seconds(1.0);
    EXPECT_EQ(errors_in_log(), std::vector<std::string>{});

    // The Robot came back down after its jump and stands on the ground.
    const glm::vec3 robot = below_level("Robot")->position();
    EXPECT_NEAR(robot.y, 0.0f, 0.3f);
}

// A patrolling robot of level 3 walks its route, and once shot down it stands where it fell:
// neither its patrol nor its state manager walks the body on during the death routine.
TEST(PatrollingEnemy, WalksItsRouteAndStopsWhenItDies) {
    // The body needs a fixture object it can drive by hand for a single level. The empty TestBody
    // is there because gtest declares that method pure virtual, and the struct could not be
    // created without it.
    struct Level3 : GameFixture {
        void TestBody() override {}
    } game;
    game.load_scene("3");
    game.step_seconds(kIntroSeconds + 0.5);
    Button* close = game.find("PlayerRig/level/PanelsCanvas/InstructionsPanel/Box/CloseButton")
                        ->get_component<Button>();
    close->fire(ButtonEvent::Click);
    SceneObject* patroller = game.find("PatrolDefender 1");
    ASSERT_NE(patroller, nullptr);
    const glm::vec3 start = patroller->position();
    // The 5 units below are the straight distance from the starting point, not the length walked,
    // so the route must not bring it back near the start after 6 seconds.
    game.step_seconds(6.0);
    EXPECT_GT(glm::distance(patroller->position(), start), 5.0f) << "it walks its route";

    // Despite its name the counter goes up by one when an enemy dies. It is static and may hold a
    // value from earlier, so the test compares with this reading and not with zero.
    const int destroyed = General::countLeftEnemies;
    // Emptying the health bar is what kills it: the script takes its health from the image's fill,
    // so no shot has to be fired.
    patroller->get_component<EnemyScript>()
        ->enemyhealthbar->get_component<Image>()
        ->set_fill_amount(0.0f);
    game.step_seconds(1.0);  // the body comes to rest from its walking pace
    const glm::vec3 fell = patroller->position();
    // The body is compared 1 and 2.5 seconds after death, so it must still exist then; a second
    // later, at 3.5, it must be gone. Changing the length of the death routine means adjusting
    // these waits.
    game.step_seconds(1.5);
    EXPECT_LT(glm::distance(patroller->position(), fell), 0.1f) << "it stands where it fell";
    game.step_seconds(1.0);
    EXPECT_EQ(game.find("PatrolDefender 1"), nullptr);
    EXPECT_EQ(General::countLeftEnemies, destroyed + 1);
}

// The campaign's water grows more dangerous: from level 2 on no level holds fewer enemy
// submarines than the one before, and the last holds at least twice the first's.
TEST(CampaignWater, EnemySubmarinesGrowInNumberFromLevelTwoOn) {
    // Counts per level in ascending order, starting with level 2 at the front and ending with
    // level 9 at the back.
    std::vector<int> submarines;
    for (int n = 2; n <= 9; ++n) {
        const std::string path =
            std::string(TRIFORM_CONTENT_DIR) + "/scenes/level" + std::to_string(n) + ".json";
        std::vector<std::string> errors;
        // Reads the scene files directly, with no engine or scene, so what is counted is what the
        // file places and not what a running level might add.
        const std::optional<nlohmann::json> scene = read_json_file(path, path, errors);
        ASSERT_TRUE(scene && scene->is_object()) << testing::PrintToString(errors);
        int count = 0;
        // A std::function and not a plain auto lambda, because it has to call itself to reach
        // nested children.
        std::function<void(const nlohmann::json&)> visit = [&](const nlohmann::json& o) {
            // An object without a "template" key yields the empty default and adds nothing. A
            // submarine placed inside another template would not be seen, since only the scene
            // file's own objects are visited.
            count += o.value("template", "") == "enemy_submarine" ? 1 : 0;
            for (const nlohmann::json& child : o.value("children", nlohmann::json::array())) {
                visit(child);
            }
        };
        for (const nlohmann::json& o : scene->at("objects")) {
            visit(o);
        }
        // Level 2 has no predecessor in the list. From level 3 on, an equal count passes and only
        // a drop fails.
        if (!submarines.empty()) {
            EXPECT_GE(count, submarines.back()) << "level " << n;
        }
        submarines.push_back(count);
    }
    // The comparison is between level 9 and level 2: if level 2 has 2 submarines, level 9 needs at
    // least 4.
    EXPECT_GE(submarines.back(), 2 * submarines.front());
}

// The values are scene names in the catalog. A new level has to be added here to be tested, and
// the loop bound of the submarine count above raised with it. The lambda turns "3" into the
// readable suffix "Level3".
INSTANTIATE_TEST_SUITE_P(Campaign, LevelContent,
                         testing::Values("1", "2", "3", "4", "5", "6", "7", "8", "9"),
                         [](const testing::TestParamInfo<const char*>& info) {
                             return std::string("Level") + info.param;
                         });

// Zooming in turns the Defender and the Destroyer about their own up axis so their guns point
// where the zoom camera looks; the turn must hold while zoomed (no animation state keys the
// node it turns) and zooming out puts the body back.
struct ZoomTurnCase {
    const char* robot;  // the stored choice of body
    // Name of the object below the level that shows this body; it differs from the stored choice,
    // as with "Defender" and "SciFiWarriorHP".
    const char* body;
    // Expected signed turn while zoomed; 0 means the body must not turn at all.
    float degrees;
};

// Kept apart from LevelContent because the stored choice of body must be written before the scene
// loads, and because it needs only one level, run once per body.
class LevelZoomTurn : public GameFixture, public testing::WithParamInterface<ZoomTurnCase> {
  protected:
    LevelZoomTurn() {}
    // The body's turn about its own up axis since `rest`, in degrees.
    static float turn_since(const glm::quat& rest, const SceneObject& body) {
        // The rotation from rest to now, in the body's own frame. For a turn about y, the
        // quaternion holds sin and cos of half the angle in y and w, hence the doubling: -11.483
        // degrees gives y of about -0.100 and w of about 0.995, and atan2 returns half the turn.
        const glm::quat d = glm::inverse(rest) * body.local_rotation();
        return glm::degrees(2.0f * std::atan2(d.y, d.w));
    }
};

TEST_P(LevelZoomTurn, TheTurnHoldsOverTheFollowingFramesUntilZoomingOut) {
    const ZoomTurnCase& c = GetParam();
    // Both values must be in the store before load_scene, because the body is chosen from them as
    // the level starts.
    store().set_int("NotFirstTime", 1);  // a returning player: the stored body is used
    store().set_string("curRobot", c.robot);
    log::drain_recorded();
    load_scene("1");
    step();
    step_seconds(kIntroSeconds);  // the intro switches the play area on
    SceneObject* level = FindObject::Find(find("PlayerRig"), "level");
    ASSERT_NE(level, nullptr);
    FindObject::Find(FindObject::Find(level, "InstructionsPanel"), "CloseButton")
        ->get_component<Button>()
        ->fire(ButtonEvent::Click);
    step_seconds(0.5);
    SceneObject* body = FindObject::Find(level, c.body);
    ASSERT_NE(body, nullptr);
    // Shows that the stored choice took effect; otherwise the test would measure a hidden body.
    ASSERT_TRUE(body->active_in_hierarchy()) << c.robot << " is the body shown";
    // Taken just before zooming, as the zero that the turns below are measured from.
    const glm::quat rest = body->local_rotation();
    SceneObject* hud = FindObject::Find(level, "RobotCanvas");

    FindObject::Find(hud, "ZoomButton")->get_component<Button>()->fire(ButtonEvent::Click);
    for (int frame = 0; frame < 90; ++frame) {
        step();
        // Checked after each frame and not only at the end, so the turn must be complete on the
        // first frame and a single frame in which an animation overwrites it is caught.
        ASSERT_NEAR(turn_since(rest, *body), c.degrees, 0.01f) << "frame " << frame;
    }
    FindObject::Find(hud, "ZoomOutButton")->get_component<Button>()->fire(ButtonEvent::Click);
    for (int frame = 0; frame < 30; ++frame) {
        step();
        // The body must be back at rest by the first frame after zooming out, and stay there.
        ASSERT_NEAR(turn_since(rest, *body), 0.0f, 0.01f) << "frame " << frame;
    }
    EXPECT_EQ(errors_in_log(), std::vector<std::string>{});
}

// The angles belong to the individual bodies. The Titan's 0 makes it the control case: zooming
// must leave it exactly as it stood.
INSTANTIATE_TEST_SUITE_P(Bodies, LevelZoomTurn,
                         testing::Values(ZoomTurnCase{"Defender", "SciFiWarriorHP", -11.483f},
                                         ZoomTurnCase{"Destroyer", "Robot1", -16.08f},
                                         ZoomTurnCase{"Titan", "Idle", 0.0f}),
                         [](const testing::TestParamInfo<ZoomTurnCase>& info) {
                             return std::string(info.param.robot);
                         });

}  // namespace
}  // namespace triform
