// Reading JSON text: every way it can be wrong is one error line, never an exception.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/field_codec.h"
#include "platform/core/json_file.h"

namespace triform {
namespace {

using testing::HasSubstr;

// Wraps a 0 in the given number of levels: "[" and "]" with depth 2 give "[[0]]".
std::string nested(const std::string& open, const std::string& close, int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) {
        text += open;
    }
    text += "0";
    for (int i = 0; i < depth; ++i) {
        text += close;
    }
    return text;
}

struct BadText {
    // Also used as the test's name, so it must be unique and made of letters, digits or
    // underscores.
    const char* what;
    std::string text;
    const char* message;
};

// GoogleTest finds this overload by argument type and prints the short name. Otherwise a failure
// could dump the text itself, which for the deepest list is 200,001 characters.
void PrintTo(const BadText& c, std::ostream* os) {
    *os << c.what;
}

class JsonTextTest : public testing::TestWithParam<BadText> {};

TEST_P(JsonTextTest, IsAnErrorNamingTheFile) {
    std::string error;
    EXPECT_FALSE(parse_json_text(GetParam().text, "scenes/x.json", error));
    EXPECT_THAT(error, HasSubstr("scenes/x.json: broken JSON: "));
    EXPECT_THAT(error, HasSubstr(GetParam().message));
}

// The largest double is about 1.8e308, so 1e400 overflows with either sign. The depth cases use
// lists and objects separately, as both must count towards the limit of 256.
INSTANTIATE_TEST_SUITE_P(
    Reading, JsonTextTest,
    testing::Values(
        BadText{"Syntax", "{\"a\": }", "line 1"},
        BadText{"NumberBeyondADouble", "{\"speed\": 1e400}", "number overflow parsing '1e400'"},
        BadText{"NegativeNumberBeyondADouble", "[-1e400]", "number overflow"},
        BadText{"ListsTooDeep", nested("[", "]", 100000), "nested deeper than 256 levels"},
        BadText{"ObjectsTooDeep", nested("{\"a\":", "}", 300), "nested deeper than 256 levels"},
        BadText{"Empty", "", "unexpected end of input"},
        BadText{"NotUtf8", "\"\xff\"", "invalid string"}),
    [](const testing::TestParamInfo<BadText>& info) { return std::string(info.param.what); });

TEST(JsonText, NestingAtTheLimitAndBracketsInTextAreFine) {
    std::string error;
    // Exactly the limit is still accepted; only a deeper level is an error.
    EXPECT_TRUE(parse_json_text(nested("[", "]", kMaxJsonDepth), "f", error)) << error;
    // The text holds 1000 brackets and then an escaped quote. Counting brackets inside strings, or
    // taking the escaped quote for the end of the string, would wrongly reject it.
    const std::string brackets_in_text = "{\"a\": \"" + std::string(1000, '[') + "\\\"\"}";
    EXPECT_TRUE(parse_json_text(brackets_in_text, "f", error)) << error;
}

TEST(JsonText, MissingFileIsAnError) {
    std::vector<std::string> errors;
    EXPECT_FALSE(read_json_file("/nonexistent/build.json", "build.json", errors));
    EXPECT_EQ(errors, std::vector<std::string>{"build.json: can't be read"});
}

TEST(JsonExcerpt, StaysShortForDeepAndLongValues) {
    nlohmann::json deep = 0;
    for (int i = 0; i < 100000; ++i) {
        // Each round wraps the value in a one-element list. Moving it avoids copying an ever
        // deeper value 100,000 times.
        deep = nlohmann::json::array({std::move(deep)});
    }
    EXPECT_EQ(json_excerpt(deep), "[[[[...]]]]");
    // Field codecs quote values in their errors the same way.
    glm::vec3 v;
    std::string error;
    EXPECT_FALSE(codec_detail::read_floats(deep, &v.x, 3, error));
    EXPECT_EQ(error, "expected a list of 3 numbers, got [[[[...]]]]");
    const std::string long_text = json_excerpt(nlohmann::json(std::string(500, 'x')));
    // That is 80 characters of the quoted text, opening quote included, plus three dots.
    EXPECT_EQ(long_text.size(), 83u);
    EXPECT_EQ(json_excerpt({1, 2.5, "a"}), "[1, 2.5, \"a\"]");
    // A cut never splits a character, so the message stays valid UTF-8.
    std::string accents;
    for (int i = 0; i < 50; ++i) {
        accents += "\xc3\xa9";
    }
    // With a limit of 4 bytes, the opening quote takes one and the first accented letter two. The
    // fourth byte would be half of the next letter, so the cut falls back to three.
    const std::string cut = json_excerpt(nlohmann::json(accents), 4);
    EXPECT_EQ(cut, "\"\xc3\xa9...");
    // The library's dump throws on invalid UTF-8, so this would catch a split character.
    EXPECT_NO_THROW(nlohmann::json(cut).dump());
}

}  // namespace
}  // namespace triform
