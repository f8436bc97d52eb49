/*
 * Checks how TextureCache answers for good, missing and unreadable picture files. Each test writes
 * or names files in the test's output directory, asks the cache for them by path and compares the
 * addresses of the returned textures to tell a kept texture from the shared placeholder. The
 * recorded log shows whether a failure was reported, and how often.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "gl_test_context.h"
#include "platform/core/log.h"
#include "platform/render/texture.h"

namespace triform::render::testing {
namespace {

class TextureCacheTest : public GlTest {
  protected:
    void SetUp() override {
        GlTest::SetUp();
        // A skip in the base SetUp() returns only from that function, so this one has to stop by
        // itself before it builds the cache.
        if (IsSkipped()) {
            return;
        }
        dir_ = test_output_dir();
        cache_ = std::make_unique<TextureCache>();
        // Drops lines recorded during setup, so each test counts only its own.
        log::drain_recorded();
    }
    void TearDown() override { cache_.reset(); }
    std::filesystem::path dir_;
    std::unique_ptr<TextureCache> cache_;
};

TEST_F(TextureCacheTest, LoadsAPictureOnceAndKeepsIt) {
    Image picture;
    picture.size = {3, 2};
    // 3 x 2 pixels of four bytes each: 24 bytes, all 200.
    picture.rgba.assign(3 * 2 * 4, 200);
    std::string path = (dir_ / "icon.png").string();
    ASSERT_TRUE(write_png(picture, path));
    const Texture& first = cache_->get(path);
    EXPECT_EQ(first.size(), glm::ivec2(3, 2));
    EXPECT_TRUE(cache_->loaded(path));
    EXPECT_EQ(&cache_->get(path), &first);
    EXPECT_NE(&first, &cache_->placeholder());
    EXPECT_TRUE(log::drain_recorded().empty());
}

TEST_F(TextureCacheTest, MissingOrBrokenPictureIsThePlaceholderWithOneError) {
    std::ofstream(dir_ / "broken.png", std::ios::binary) << "not a png";
    for (const std::string& path :
         {(dir_ / "missing.png").string(), (dir_ / "broken.png").string()}) {
        const Texture& shown = cache_->get(path);
        EXPECT_EQ(&shown, &cache_->placeholder()) << path;
        EXPECT_EQ(&cache_->get(path), &shown);  // asking again is quiet
        EXPECT_FALSE(cache_->loaded(path));
        // Drained once per path, after both get() calls: one line proves the second call did not
        // report the failure again, and the next path starts from an empty log.
        std::vector<log::Line> lines = log::drain_recorded();
        ASSERT_EQ(lines.size(), 1u) << path;
        EXPECT_EQ(lines[0].level, log::Level::Error);
        EXPECT_NE(lines[0].text.find(path), std::string::npos) << lines[0].text;
    }
}

TEST(PlaceholderPicture, IsAnEyeCatchingChecker) {
    Image image = placeholder_image();
    EXPECT_EQ(image.pixel(0, 0), glm::u8vec4(255, 0, 255, 255));
    // Moving by two pixels on one axis changes the colour; moving by two on both brings it back.
    EXPECT_EQ(image.pixel(2, 0), glm::u8vec4(0, 0, 0, 255));
    EXPECT_EQ(image.pixel(2, 2), glm::u8vec4(255, 0, 255, 255));
}

}  // namespace
}  // namespace triform::render::testing
