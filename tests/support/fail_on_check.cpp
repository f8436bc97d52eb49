// Linked into every test binary: a failed programmer-error check (TRIFORM_CHECK, a checked
// reference dereferenced unset or gone) fails the running test at the check's line. A test of
// the soft failure itself puts its own hook in place (set_check_hook) for its duration.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/check.h"

namespace triform {
namespace {

class FailOnCheck : public testing::Environment {
  public:
    void SetUp() override {
        set_check_hook([](std::string_view expression, std::string_view file, int line) {
            ADD_FAILURE_AT(std::string(file).c_str(), line) << "check failed: " << expression;
        });
    }
};

[[maybe_unused]] testing::Environment* const kFailOnCheck =
    testing::AddGlobalTestEnvironment(new FailOnCheck);

}  // namespace
}  // namespace triform
