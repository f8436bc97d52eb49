/*
 * Checks PNG writing, image loading and row flipping on small generated images, without a GL
 * context. The file tests each work in a fresh folder and start with an empty log record, so they
 * can count exactly the lines that a failed write leaves. Writing reports failure through its
 * return value and the log, while loading hands the reason back in a string.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "gl_test_context.h"
#include "platform/core/log.h"
#include "platform/render/image.h"

namespace triform::render {
namespace {

// Red encodes the column and green the row, so a swapped or shifted pixel is noticed. The values
// wrap in 8 bits from index 26 on, so keep the sizes small.
Image gradient(glm::ivec2 size) {
    Image image;
    image.size = size;
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            image.rgba.insert(image.rgba.end(), {static_cast<std::uint8_t>(x * 10),
                                                 static_cast<std::uint8_t>(y * 10), 7, 255});
        }
    }
    return image;
}

class ImageFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        log::set_console_enabled(false);
        dir_ = testing::test_output_dir();
        log::drain_recorded();
    }
    std::filesystem::path dir_;
};

TEST_F(ImageFiles, PngRoundTripKeepsSizeAndPixels) {
    // Width and height differ so that mixing them up would show. Pixel (4, 2), the last one, must
    // hold 4 * 10 and 2 * 10.
    Image original = gradient({5, 3});
    ASSERT_TRUE(write_png(original, dir_ / "g.png"));
    std::string error;
    std::optional<Image> loaded = load_image(dir_ / "g.png", error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(loaded->size, original.size);
    EXPECT_EQ(loaded->rgba, original.rgba);
    EXPECT_EQ(loaded->pixel(4, 2), glm::u8vec4(40, 20, 7, 255));
}

TEST_F(ImageFiles, UnwritablePathIsAnErrorNamingIt) {
    std::filesystem::path path = dir_ / "no_such_folder" / "shot.png";
    EXPECT_FALSE(write_png(gradient({2, 2}), path));
    std::vector<log::Line> lines = log::drain_recorded();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].text.find(path.string()), std::string::npos) << lines[0].text;
}

TEST_F(ImageFiles, ImageWhoseSizeDisagreesWithItsPixelsIsNotWritten) {
    Image lying = gradient({2, 2});
    // Four pixels hold 16 bytes, but a 3x3 image needs 36. Encoding it would read past the end of
    // the buffer, so the write must refuse before it creates a file.
    lying.size = {3, 3};
    EXPECT_FALSE(write_png(lying, dir_ / "lying.png"));
    EXPECT_FALSE(write_png(Image{}, dir_ / "empty.png"));
    EXPECT_FALSE(std::filesystem::exists(dir_ / "lying.png"));
    EXPECT_EQ(log::drain_recorded().size(), 2u);
}

TEST_F(ImageFiles, BrokenOrMissingFilesGiveAReason) {
    // The data begins with a valid PNG signature, so the failure has to come from decoding what
    // follows. Binary mode keeps the line-ending bytes in the signature unchanged on each
    // platform.
    std::ofstream(dir_ / "broken.png", std::ios::binary) << "\x89PNG\r\n\x1a\n garbage";
    for (const char* name : {"broken.png", "missing.png"}) {
        std::string error;
        EXPECT_FALSE(load_image(dir_ / name, error)) << name;
        EXPECT_FALSE(error.empty()) << name;
    }
}

TEST(ImageRows, FlipReversesRowOrder) {
    // Height 1 must stay as it is, 2 swaps its rows, and 3 must leave its middle row in place.
    for (int height : {1, 2, 3}) {
        Image image = gradient({2, height});
        Image flipped = image;
        flip_rows(flipped);
        for (int y = 0; y < height; ++y) {
            EXPECT_EQ(flipped.pixel(1, y), image.pixel(1, height - 1 - y));
        }
    }
}

}  // namespace
}  // namespace triform::render
