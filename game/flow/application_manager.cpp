/*
 * Turns the Quit operation into a request to the application services, looked up at the moment of
 * the call; without them it logs an error and returns.
 */
#include "game/flow/application_manager.h"

#include "platform/app/app_services.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace triform {

void ApplicationManager::reflect(TypeBuilder<ApplicationManager>& t) {
    t.op("Quit", &ApplicationManager::Quit);
}

void ApplicationManager::Quit() {
    if (auto* app = engine().service<AppServices>()) {
        app->quit();
    } else {
        log::error("ApplicationManager: no application services to quit");
    }
}

}  // namespace triform
