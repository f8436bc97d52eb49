// settings.json: read as text values; a broken file is an error naming it, never a crash.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/app/settings.h"

namespace triform {
namespace {

using testing::HasSubstr;

// The first member doubles as the test's name, so it has to be unique and made of letters and
// digits.
struct SettingsCase {
    const char* what;
    const char* text;
    const char* message;  // empty: read without errors
};

// Found by GoogleTest through the argument's namespace; without it a failing case would be printed
// as raw bytes.
void PrintTo(const SettingsCase& c, std::ostream* os) {
    *os << c.what;
}

class SettingsTest : public testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsTest, ReadsOrNamesTheFault) {
    const auto file = std::filesystem::temp_directory_path() /
                      ("triform_settings_" + std::to_string(::getpid()) + ".json");
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // load opens the file.
    std::ofstream(file) << GetParam().text;
    std::vector<std::string> errors;
    const Settings settings = Settings::load(file, errors);
    // Removed before the checks, so that a failed assertion cannot leave the file behind.
    std::filesystem::remove(file);
    if (std::string(GetParam().message).empty()) {
        EXPECT_TRUE(errors.empty()) << testing::PrintToString(errors);
        EXPECT_EQ(settings.get("store_url", ""), "https://example.invalid/app");
    } else {
        // Stops here unless there is exactly one error, since the next lines index the first.
        ASSERT_EQ(errors.size(), 1u) << testing::PrintToString(errors);
        EXPECT_THAT(errors[0], HasSubstr(file.string() + ": "));
        EXPECT_THAT(errors[0], HasSubstr(GetParam().message));
    }
}

// 1e400 is well-formed JSON but exceeds the largest double, about 1.8e308. A plain number such as
// 0.5 is accepted beside text, while a list is not.
INSTANTIATE_TEST_SUITE_P(
    Reading, SettingsTest,
    testing::Values(
        SettingsCase{"Good", R"({"store_url": "https://example.invalid/app", "volume": 0.5})", ""},
        SettingsCase{"NumberBeyondADouble", R"({"volume": 1e400})", "number overflow"},
        SettingsCase{"BrokenText", R"({"volume": )", "broken JSON"},
        SettingsCase{"NotAnObject", R"([1, 2])", "expected an object of settings"},
        SettingsCase{"ListValue", R"({"volume": [1]})", "volume: expected text"}),
    [](const testing::TestParamInfo<SettingsCase>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace triform
