#pragma once
// Runs one level: counts destroyed enemies, instructions, pause, shop, camera sets,
// completion and the way out to another scene.
#include <string>
#include <string_view>
#include <vector>

#include "game/common/slots.h"
#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"
#include "platform/render/camera_component.h"
#include "platform/ui/text.h"

namespace triform {

class General : public Behaviour {
  public:
    static void reflect(TypeBuilder<General>& t);

    // Destroyed enemies this level, raised by the enemies; reset when a level's controller is
    // created.
    static inline int& countLeftEnemies = slots::enemies_destroyed;

    // Three camera sets of five camera objects; one active per set.
    std::vector<ObjectRef> obj1cammarr;
    std::vector<ObjectRef> obj2cammarr;
    std::vector<ObjectRef> obj3cammarr;
    // Every "enemy"-tagged object at creation: the level's total.
    std::vector<ObjectRef> enemies;
    ObjectRef pausePanel;
    // Shown after level 1.
    ObjectRef rateuspanal;
    // Instructions shown at start.
    ObjectRef inspanel;
    // On-screen map, hidden while a panel is up.
    ObjectRef map;
    ObjectRef levelcompPanel;
    // The three form HUD canvases, collected at creation.
    std::vector<ObjectRef> canvass;
    // Every "joystick"-tagged object at creation.
    std::vector<ObjectRef> joysticks;
    // Index of the active camera of each set.
    int cam1count = 0;
    int cam2count = 0;
    int cam3count = 0;
    // "destroyed / total".
    Ref<Text> enemiesNumtext;
    // "MiniMapCircle", found at creation.
    ObjectRef minimap;
    // A rewarded skip to the next level is pending.
    bool a = false;
    bool isPaused = false;

    // Freeze the game and show the pause panel.
    void Pause();
    // Unfreeze and hide the pause panel.
    void Resume();
    // Close the instructions, unfreeze and spawn the level's shop.
    void Hideinstruc();
    // Freeze and open the shop's "Holder".
    void EnableShop();
    // Close the shop, unfreeze, restore the Robot's normal or zoom mode.
    void DisableShop();
    // Next camera of set 1 (wraps at five), hide the map.
    void switchcamObj1Pointerdown();
    // Next camera of set 2 (wraps at five), hide the map.
    void switchcamObj2Pointerdwon();
    // Next camera of set 3 (wraps at five), hide the map.
    void switchcamObj3pointerdown();
    // A camera button was released: the map returns.
    void switchcamObj1Pointerup();
    // Loading indicators, then reload the active scene.
    void Restart();
    // Loading indicators, then load "Home".
    void Home();
    // Loading indicators, level advance rule, load scene n + 1.
    void Nextt();
    // Hide the rate-us panel and open the store page setting.
    void Rateus();
    void later();
    // Ask the rewarded-video wrapper on "OrvanAd" for a revive video.
    void ReviveForWatchAd();
    void RewardUser();
    void VideoResume();

    void on_created() override;
    void on_first_frame() override;
    void on_frame() override;

  private:
    // Hide HUD, wait 2 s, interstitial, level-complete panel, freeze, advance and save.
    Routine completion();

    void show_instructions();
    // The Shark, Submarine and Robot HUD canvases under the form switcher's form objects.
    void collect_form_canvases();
    // One camera button: the next of five indices, that camera on and the rest of the set off.
    void next_camera(const std::vector<ObjectRef>& cameras, int& count);
    static void set_selected_camera_clear(const std::vector<ObjectRef>& cameras, int count,
                                          CameraClear clear);
    // "loading" under each open panel, while the next scene loads.
    void show_loading_indicators();
    // The rate prompt opens over the level-complete panel: the panel's box waits behind it
    // instead of showing through, and comes back when the prompt closes.
    void stack_rate_prompt();
    void set_shop_holder_active(bool active);
    void set_level_main_canvas_active(bool active);
    void set_minimap_canvas_enabled(bool enabled);
    std::string active_scene_name() const;
    // Scene n + 1 of the running level n, or "Home" when the build has no such scene.
    void load_next_level(std::string_view current);
    void load_scene(std::string_view name);

    // The completion routine runs at most once per level.
    bool completion_started_ = false;
};

}  // namespace triform
