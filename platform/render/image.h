#pragma once
// CPU-side RGBA8 pictures: decoding PNG files and writing them back out.
#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace triform::render {

// Four bytes per pixel, the top row first (the order PNG files use).
struct Image {
    glm::ivec2 size{0, 0};
    std::vector<std::uint8_t> rgba;

    bool empty() const { return rgba.empty(); }
    // Colour at (x, y) counted from the top-left corner.
    glm::u8vec4 pixel(int x, int y) const;
};

// Decodes an image file to RGBA8; on failure sets `error` to the reason and returns nothing.
std::optional<Image> load_image(const std::filesystem::path& path, std::string& error);

// Writes a PNG; returns false and logs an error naming the path when it cannot.
bool write_png(const Image& image, const std::filesystem::path& path);

// Reverses the row order in place (GL reads bottom row first).
void flip_rows(Image& image);

}  // namespace triform::render
