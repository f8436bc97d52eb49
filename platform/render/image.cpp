/*
 * Moves pictures between image files and a packed RGBA8 byte array through the stb libraries, and
 * reads or reorders that array in memory. Loading and writing share one layout, top row first, so
 * a loaded picture can be written straight back. flip_rows edits in place, and a second call
 * undoes the first.
 */
#include "platform/render/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>

#include "platform/core/log.h"

namespace triform::render {

glm::u8vec4 Image::pixel(int x, int y) const {
    // Rows have no padding: in a picture 10 wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92. The
    // caller keeps x and y inside the size.
    std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(size.x) +
                      static_cast<std::size_t>(x)) *
                     4;
    return {rgba[at], rgba[at + 1], rgba[at + 2], rgba[at + 3]};
}

std::optional<Image> load_image(const std::filesystem::path& path, std::string& error) {
    int width = 0;
    int height = 0;
    int channels = 0;
    // The 4 asks for RGBA whatever the file holds, so grey and RGB files also give four bytes per
    // pixel.
    stbi_uc* pixels = stbi_load(path.string().c_str(), &width, &height, &channels, 4);
    if (pixels == nullptr) {
        const char* reason = stbi_failure_reason();
        error = reason != nullptr ? reason : "unknown decoder error";
        return std::nullopt;
    }
    Image image;
    image.size = {width, height};
    image.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
    stbi_image_free(pixels);
    return image;
}

bool write_png(const Image& image, const std::filesystem::path& path) {
    // The encoder is given no array length, so a size larger than the data would make it read past
    // the end.
    if (image.size.x <= 0 || image.size.y <= 0 ||
        image.rgba.size() != static_cast<std::size_t>(image.size.x) * image.size.y * 4) {
        log::error("render: cannot write '{}': image is empty or its size does not match",
                   path.string());
        return false;
    }
    int ok = stbi_write_png(path.string().c_str(), image.size.x, image.size.y, 4, image.rgba.data(),
                            image.size.x * 4);
    if (ok == 0) {
        log::error("render: cannot write '{}': the file could not be created or written",
                   path.string());
        return false;
    }
    return true;
}

void flip_rows(Image& image) {
    std::size_t row = static_cast<std::size_t>(image.size.x) * 4;
    // With 5 rows, 0 and 4 swap, then 1 and 3, and row 2 stays.
    for (int top = 0, bottom = image.size.y - 1; top < bottom; ++top, --bottom) {
        std::swap_ranges(image.rgba.begin() + static_cast<std::ptrdiff_t>(top * row),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         image.rgba.begin() + static_cast<std::ptrdiff_t>(bottom * row));
    }
}

}  // namespace triform::render
