/*
 * Checks text measuring, glyph layout and font loading without a GL context. Most tests share one
 * atlas, loaded from the default font, and compare the widths from measure with the quads from
 * layout, where y grows upwards from the baseline. The loading test stands apart, because it reads
 * the recorded log to see how bad files are reported.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "gl_test_context.h"
#include "platform/core/log.h"
#include "platform/render/font.h"

namespace triform::render {
namespace {

class FontTest : public ::testing::Test {
  protected:
    // The atlas is loaded once for the suite instead of once per test. release() hands ownership
    // to the raw static pointer, so TearDownTestSuite has to delete it.
    static void SetUpTestSuite() { font_ = FontAtlas::load(default_font_path()).release(); }
    static void TearDownTestSuite() {
        delete font_;
        font_ = nullptr;
    }
    // A fatal failure in SetUp keeps the test body from running, so the tests can use font_
    // without a null check.
    void SetUp() override { ASSERT_NE(font_, nullptr) << default_font_path(); }
    static FontAtlas* font_;
};
FontAtlas* FontTest::font_ = nullptr;

TEST_F(FontTest, MeasuresAdvanceThatGrowsWithTextAndSize) {
    EXPECT_EQ(font_->measure("", 20.0f), 0.0f);
    EXPECT_GT(font_->measure("WWW", 20.0f), font_->measure("iii", 20.0f));
    EXPECT_NEAR(font_->measure("Score", 40.0f), 2.0f * font_->measure("Score", 20.0f), 1e-3f);
    // The width of a line is the sum of the widths of its pieces, so text can be measured in parts
    // without an adjustment where they join.
    EXPECT_NEAR(font_->measure("ab c", 20.0f),
                font_->measure("ab", 20.0f) + font_->measure(" c", 20.0f), 1e-3f);
    EXPECT_GT(font_->measure(" ", 20.0f), 0.0f);  // spaces advance, though they draw nothing
}

TEST_F(FontTest, UnknownCharactersShowAsOneQuestionMarkEach) {
    // The two bytes are one UTF-8 character and must give one question mark, not two.
    EXPECT_EQ(font_->measure("\xC3\xA9", 20.0f), font_->measure("?", 20.0f));  // e-acute
    // Tab and newline are the exception: they add no width and no question mark.
    EXPECT_EQ(font_->measure("a\tb\n", 20.0f), font_->measure("ab", 20.0f));
}

TEST_F(FontTest, GlyphsSitOnTheBaseline) {
    glm::vec2 anchor{50.0f, 100.0f};
    std::vector<GlyphQuad> capital = font_->layout("H", anchor, 30.0f);
    ASSERT_EQ(capital.size(), 1u);
    EXPECT_NEAR(capital[0].low.y, anchor.y, 1.0f);
    // The size is the full line height (ascent + descent); capitals take about 63% of it.
    EXPECT_NEAR(capital[0].high.y - capital[0].low.y, 0.63f * 30.0f, 1.5f);
    std::vector<GlyphQuad> descender = font_->layout("g", anchor, 30.0f);
    ASSERT_EQ(descender.size(), 1u);
    // The tail of a "g" has to hang at least 3 pixels below the anchor, which shows that the
    // anchor is the baseline and not the bottom of the quad.
    EXPECT_LT(descender[0].low.y, anchor.y - 3.0f);
    EXPECT_LT(capital[0].uv_low_top.y, capital[0].uv_high_bottom.y);  // atlas top row is v = 0
    EXPECT_GT(font_->ascent(30.0f), capital[0].high.y - anchor.y - 1.0f);
    EXPECT_GT(font_->descent(30.0f), 0.0f);
}

TEST_F(FontTest, AlignmentShiftsTheLineByItsWidth) {
    const char* text = "Wave 3";
    glm::vec2 anchor{200.0f, 10.0f};
    float width = font_->measure(text, 24.0f);
    std::vector<GlyphQuad> left = font_->layout(text, anchor, 24.0f, TextAlign::Left);
    struct Case {
        TextAlign align;
        float shift;
    };
    // With a width of 100, centring would move each glyph 50 to the left and right alignment 100.
    // Only x may change.
    for (Case c : {Case{TextAlign::Center, -width * 0.5f}, Case{TextAlign::Right, -width}}) {
        std::vector<GlyphQuad> aligned = font_->layout(text, anchor, 24.0f, c.align);
        ASSERT_EQ(aligned.size(), left.size());
        for (std::size_t i = 0; i < left.size(); ++i) {
            EXPECT_NEAR(aligned[i].low.x, left[i].low.x + c.shift, 1e-3f);
            EXPECT_EQ(aligned[i].low.y, left[i].low.y);
        }
    }
    EXPECT_EQ(left.size(), 5u);  // the space draws no quad
    // A glyph's ink need not start or end exactly where its advance does, hence the 3 pixel
    // allowance at both ends.
    EXPECT_NEAR(left.front().low.x, anchor.x, 3.0f);
    EXPECT_NEAR(left.back().high.x, anchor.x + width, 3.0f);
}

TEST(FontLoading, MissingOrBrokenFileIsAnErrorNamingThePath) {
    log::set_console_enabled(false);
    std::filesystem::path dir = testing::test_output_dir();
    std::filesystem::path broken = dir / "broken.ttf";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // load reads it.
    std::ofstream(broken) << "this is not a font file at all";
    for (const std::filesystem::path& path : {dir / "missing.ttf", broken}) {
        // Emptying the record before each load makes the count of one belong to this path alone.
        log::drain_recorded();
        EXPECT_EQ(FontAtlas::load(path), nullptr);
        std::vector<log::Line> lines = log::drain_recorded();
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(lines[0].level, log::Level::Error);
        EXPECT_NE(lines[0].text.find(path.string()), std::string::npos) << lines[0].text;
    }
}

}  // namespace
}  // namespace triform::render
