#pragma once
// Runs one level. The controller is what scenes, buttons and the other behaviours see: its
// registered fields and operations. Each concern is a part of its own working on those fields:
//   enemy counter    general_counter.h     pause, instructions  general_pause.h
//   shop             general_shop.h        camera sets          general_cameras.h
//   completion       general_completion.h  restart, home, next  general_exits.h
//   rate prompt      general_rating.h      rewarded videos      general_revive.h
//   the HUD the panels hide                general_hud.h
#include <vector>

#include "game/common/slots.h"
#include "game/flow/general_cameras.h"
#include "game/flow/general_completion.h"
#include "game/flow/general_counter.h"
#include "game/flow/general_exits.h"
#include "game/flow/general_hud.h"
#include "game/flow/general_pause.h"
#include "game/flow/general_rating.h"
#include "game/flow/general_revive.h"
#include "game/flow/general_shop.h"
#include "platform/core/behaviour.h"
#include "platform/core/field_codec.h"
#include "platform/core/type_builder.h"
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
    GeneralHud hud_{*this};
    GeneralCounter counter_{*this};
    GeneralPause pause_{*this};
    GeneralShop shop_{*this};
    GeneralCameras cameras_{*this};
    GeneralExits exits_{*this};
    GeneralRating rating_{*this};
    GeneralCompletion completion_{*this, exits_, rating_};
    GeneralRevive revive_{*this};
};

}  // namespace triform
