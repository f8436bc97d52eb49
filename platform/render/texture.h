#pragma once
// GPU textures and a cache that loads pictures by path. A picture that cannot be loaded logs
// an error naming its path once and is shown as a magenta checker, so it stands out on screen.
#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <unordered_map>

#include "platform/render/image.h"

namespace triform::render {

class Texture {
  public:
    // Uploads an RGBA8 image (top row first); linear filtering unless `pixelated`.
    static std::unique_ptr<Texture> from_image(const Image& image, bool pixelated = false);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    glm::ivec2 size() const { return size_; }
    unsigned gl_name() const { return name_; }
    // Binds to texture unit `unit`.
    void bind(int unit) const;

  private:
    Texture() = default;
    unsigned name_ = 0;
    glm::ivec2 size_{0, 0};
};

// The visible stand-in for missing pictures: an 8x8 magenta/black checker.
Image placeholder_image();

class TextureCache {
  public:
    TextureCache();
    // The texture for the picture at `path`, loaded on first use. Never null: a missing or
    // broken file yields the placeholder (and the error is logged only the first time).
    const Texture& get(const std::string& path);
    // True when `path` is cached and loaded from the file (not the placeholder).
    bool loaded(const std::string& path) const;
    const Texture& white() const { return *white_; }
    const Texture& placeholder() const { return *placeholder_; }
    void clear() { textures_.clear(); }

  private:
    std::unique_ptr<Texture> white_;
    std::unique_ptr<Texture> placeholder_;
    std::unordered_map<std::string, std::unique_ptr<Texture>> textures_;  // null = placeholder
};

}  // namespace triform::render
