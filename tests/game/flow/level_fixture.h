/*
 * Builds a whole level scene in code and keeps pointers to the objects that tests check. build()
 * creates the scene, hands it to the engine and runs one frame with the play area off; activate()
 * switches that area on, and play() also closes the instructions. Each of these includes the one
 * before it, so a test calls just the one that leaves the level in the state it needs. The engine
 * owns the scene, and the pointers describe only the latest build(), so they must not be used once
 * that scene has been replaced.
 */
#pragma once
// A level scene built in code around the level controller: the play area "level" (inactive
// until activate(), as the intro leaves it), the form switcher with its three HUD canvases,
// the minimap, the advertising object, the panels, the counter label, joysticks, enemies and
// three camera sets. Scene changes go to the small test build under tests/data/game/flow,
// which holds the scenes "Home", "1", "2", "4", "5", "10" and a "Shop" template.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/flow/general.h"
#include "game/flow/interstitial_ads.h"
#include "game/flow/rewarded_video_ads.h"
#include "game/player/transform_script.h"
#include "game/player/water_trigger.h"
#include "platform/audio/audio_runtime.h"
#include "platform/content/content_catalog.h"
#include "platform/core/log.h"
#include "platform/core/rotation_math.h"
#include "platform/render/camera_component.h"
#include "platform/render/mini_map.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"
#include "support/game_fixture.h"

namespace triform {

// Tests fill this with designated initializers, which must follow the order of declaration; moving
// a field breaks calls that name several of them.
struct LevelLayout {
    std::string scene_name = "4";
    int enemies = 3;
    std::size_t cameras_per_set[3] = {5, 5, 5};
};

class LevelFixture : public GameFixture {
  protected:
    void SetUp() override {
        std::vector<std::string> errors;
        flow_content_ = ContentCatalog::open(TRIFORM_TEST_DATA_DIR "/game/flow", errors);
        ASSERT_TRUE(flow_content_) << testing::PrintToString(errors);
        // The engine receives a plain pointer; ownership stays with flow_content_, so the catalog
        // has to stay alive while scenes are loaded from it.
        engine().set_content(flow_content_.get());
        Audio::set_paused(false);
        log::clear_recorded();
    }
    // Many tests end paused or frozen, and the audio pause is static state that would otherwise
    // carry over into the next test.
    void TearDown() override {
        Audio::set_paused(false);
        engine().set_time_scale(1.0f);
    }

    // Builds and starts the level scene; the play area stays off until activate().
    void build(const LevelLayout& layout = {}) {
        // A test may build several levels. The other pointers are overwritten, but this list is
        // appended to and would keep joysticks of an earlier scene.
        joysticks_.clear();
        auto owned = engine().make_scene(layout.scene_name);
        Scene& s = *owned;
        level_ = &s.create_object("level");
        // Switched off before the controller is added below it, so General sits in an inactive
        // area until activate().
        level_->set_active(false);
        SceneObject& general_object = s.create_object("General", level_);
        // Any turn other than zero would do; it lets a test tell a shop that copies this rotation
        // from one left unrotated.
        general_object.set_rotation(quat_from_euler_degrees({0.0f, 90.0f, 0.0f}));
        general_ = &general_object.add_component<General>();
        main_canvas_ = &s.create_object("MainCanvas", level_);

        // The forms stand outside "level", so they are already active in the frame that build()
        // runs. Each HUD canvas hangs below its own form.
        SceneObject& controller = s.create_object("TransformController");
        auto& forms = controller.add_component<TransformScript>();
        forms.robot = &s.create_object("Robot", &controller);
        forms.shark = &s.create_object("robotShark", &controller);
        forms.submarine = &s.create_object("submarine", &controller);
        robot_canvas_ = &s.create_object("RobotCanvas", forms.robot.get());
        shark_canvas_ = &s.create_object("SharkCanvas", forms.shark.get());
        sub_canvas_ = &s.create_object("CanvasSub", forms.submarine.get());

        SceneObject& minimap = s.create_object("MiniMapCircle");
        minimap.add_component<MiniMap>();
        minimap_canvas_ = &s.create_object("MiniMapCanvas2D", &minimap).add_component<Canvas>();

        SceneObject& ads = s.create_object("OrvanAd");
        ads.add_component<InterstitialAds>();
        ads.add_component<RewardedVideoAds>();

        // The panel and its "loading" child both start off, so a loading sign found on was
        // switched on by the controller.
        auto panel = [&](const char* name, bool with_loading) {
            SceneObject& p = s.create_object(name);
            p.set_active(false);
            if (with_loading) {
                s.create_object("loading", &p).set_active(false);
            }
            return &p;
        };
        // Each chained assignment points the controller's field and the fixture's pointer at the
        // same object, so tests see exactly what the controller changes.
        general_->pausePanel = pause_panel_ = panel("PausePanel", true);
        general_->levelcompPanel = complete_panel_ = panel("LevelCompletePanel", true);
        general_->rateuspanal = rate_panel_ = panel("RateUsPanel", false);
        general_->inspanel = instructions_ = panel("Instructions", false);
        general_->map = map_ = &s.create_object("Map");
        general_->enemiesNumtext = label_ = &s.create_object("Counter").add_component<Text>();

        for (int i = 0; i < 2; ++i) {
            SceneObject& j = s.create_object("Joystick" + std::to_string(i));
            j.set_tag("joystick");
            joysticks_.push_back(&j);
        }
        // Tagged before the play area comes on, so these enemies are part of the total that the
        // controller takes at its creation.
        for (int i = 0; i < layout.enemies; ++i) {
            s.create_object("Enemy" + std::to_string(i)).set_tag("enemy");
        }
        std::vector<ObjectRef>* sets[3] = {&general_->obj1cammarr, &general_->obj2cammarr,
                                           &general_->obj3cammarr};
        for (int set = 0; set < 3; ++set) {
            for (std::size_t i = 0; i < layout.cameras_per_set[set]; ++i) {
                SceneObject& cam = s.create_object(fmt::format("Cam{}_{}", set + 1, i));
                cam.add_component<Camera>();
                // Only camera 0 of each set starts on, which matches the index 0 that the first
                // press advances from.
                cam.set_active(i == 0);
                sets[set]->push_back(&cam);
            }
        }
        scene_ = &s;
        // Moving the pointer does not move the scene itself, so the reference s and every pointer
        // taken above stay valid.
        engine().adopt_scene(std::move(owned));
        step();
    }

    // What the level intro does: switches the play area on, then one frame runs.
    void activate() {
        level_->set_active(true);
        step();
    }
    void build_and_activate(const LevelLayout& layout = {}) {
        build(layout);
        activate();
    }
    // Instructions closed: the level is being played.
    void play(const LevelLayout& layout = {}) {
        build_and_activate(layout);
        general_->Hideinstruc();
        step();
    }

    float time_scale() { return engine().time().time_scale; }
    // Reads each object's own switch and ignores its parents, so a canvas counts as active even
    // below an inactive form. An empty list gives true, here and in none_active().
    bool all_active(const std::vector<SceneObject*>& objects) {
        for (SceneObject* o : objects) {
            if (!o->active_self()) {
                return false;
            }
        }
        return true;
    }
    bool none_active(const std::vector<SceneObject*>& objects) {
        for (SceneObject* o : objects) {
            if (o->active_self()) {
                return false;
            }
        }
        return true;
    }
    // Put together on every call, so the result follows the latest build() instead of keeping
    // canvases of an earlier scene.
    std::vector<SceneObject*> form_canvases() {
        return {robot_canvas_, shark_canvas_, sub_canvas_};
    }
    bool logged(std::string_view part) {
        for (const log::Line& line : log::recorded()) {
            if (line.text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    // The only object here that the fixture owns; the pointers below refer to parts of a scene
    // held by the engine.
    std::unique_ptr<ContentCatalog> flow_content_;
    Scene* scene_ = nullptr;
    SceneObject* level_ = nullptr;
    General* general_ = nullptr;
    SceneObject* main_canvas_ = nullptr;
    SceneObject* robot_canvas_ = nullptr;
    SceneObject* shark_canvas_ = nullptr;
    SceneObject* sub_canvas_ = nullptr;
    Canvas* minimap_canvas_ = nullptr;
    SceneObject* pause_panel_ = nullptr;
    SceneObject* complete_panel_ = nullptr;
    SceneObject* rate_panel_ = nullptr;
    SceneObject* instructions_ = nullptr;
    SceneObject* map_ = nullptr;
    Text* label_ = nullptr;
    std::vector<SceneObject*> joysticks_;
};

}  // namespace triform
