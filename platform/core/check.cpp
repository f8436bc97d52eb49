/*
 * Keeps one process-wide hook that failed checks are reported to, starting with the logging one.
 */
#include "platform/core/check.h"

#include "platform/core/log.h"

namespace triform {
namespace {

CheckHook& hook() {
    // Built on first use, so a check that fails during static initialisation still finds a hook.
    static CheckHook instance = logging_check_hook();
    return instance;
}

}  // namespace

CheckHook logging_check_hook() {
    return [](std::string_view expression, std::string_view file, int line) {
        log::error("check failed: {} ({}:{})", expression, file, line);
    };
}

CheckHook set_check_hook(CheckHook next) {
    CheckHook previous = std::move(hook());
    hook() = std::move(next);
    return previous;
}

void check_failed(std::string_view expression, std::string_view file, int line) {
    // An empty hook silences failed checks; calling it would throw.
    if (hook()) {
        hook()(expression, file, line);
    }
}

}  // namespace triform
