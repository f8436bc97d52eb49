/*
 * Handles the rate prompt's two answers and keeps the prompt and the level-complete box from
 * showing together. Both answers close the prompt first through later(), which then brings the box
 * back.
 */
#include "game/flow/general_rating.h"

#include <string>
#include <string_view>

#include "game/common/find_object.h"
#include "game/flow/general.h"
#include "platform/app/app_services.h"
#include "platform/app/settings.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/ui_system.h"

namespace triform {

namespace {

constexpr std::string_view kStorePageSetting = "store_page";
constexpr std::string_view kPanelBox = "Box";

}  // namespace

void GeneralRating::rate() {
    later();
    auto* settings = level_.engine().service<Settings>();
    auto* app = level_.engine().service<AppServices>();
    // The prompt is already closed by now, so a missing service costs the store page but never
    // holds the player.
    if (settings == nullptr || app == nullptr) {
        log::error("General: Rateus needs the settings and app services");
        return;
    }
    const std::string url = settings->get(kStorePageSetting);
    if (!app->open_url(url)) {
        log::info("General: no web browser could open {}", url);
        if (auto* ui = level_.scene().system<UiSystem>()) {
            ui->show_notice("No web browser could be opened");
        }
    }
}

void GeneralRating::later() {
    objects::set_active(level_.rateuspanal, false);
    stack_prompt();
}

void GeneralRating::stack_prompt() const {
    const ObjectRef& panel = level_.levelcompPanel;
    SceneObject* box = panel ? FindObject::Find(panel.get(), kPanelBox) : nullptr;
    if (box == nullptr || !level_.rateuspanal) {
        return;
    }
    // The two must differ, so equal states mean the box has to flip: prompt open and box on turns
    // the box off, both off turns it on. When they already differ nothing is set, which keeps
    // repeated calls cheap.
    const bool prompt_open = level_.rateuspanal->active_in_hierarchy();
    if (box->active_self() == prompt_open) {
        box->set_active(!prompt_open);
    }
}

}  // namespace triform
