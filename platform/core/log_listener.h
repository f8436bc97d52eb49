#pragma once
// Told of every error line as it is logged (the window's bug reports). Kept apart from log.h,
// which nearly every file includes.
#include <functional>

namespace triform::log {

// Called after each error line; null: nobody. One listener at a time.
void set_error_listener(std::function<void()> listener);

}  // namespace triform::log
