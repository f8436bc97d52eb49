/*
 * Turns images into GL textures and caches them by file path. The cache's constructor uploads a
 * white pixel and a checkered placeholder, so a GL context must be current by then. After that,
 * get() loads a picture on first request and falls back to the placeholder when loading fails.
 */
#include "platform/render/texture.h"

#include "platform/core/log.h"
#include "platform/render/gl_functions.h"

namespace triform::render {

// Leaves the new texture bound on the active unit, replacing what was there.
std::unique_ptr<Texture> Texture::from_image(const Image& image, bool pixelated) {
    std::unique_ptr<Texture> texture(new Texture());
    texture->size_ = image.size;
    gl::GenTextures(1, &texture->name_);
    gl::BindTexture(GL_TEXTURE_2D, texture->name_);
    GLint filter = pixelated ? GL_NEAREST : GL_LINEAR;
    // The minifying filter must be set: GL's default expects mipmaps, and with only level 0
    // uploaded the texture would be incomplete.
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl::TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl::PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Rows go up top-first, so texture coordinate v = 0 is the picture's top edge.
    gl::TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image.size.x, image.size.y, 0, GL_RGBA,
                   GL_UNSIGNED_BYTE, image.rgba.data());
    return texture;
}

Texture::~Texture() {
    if (name_ != 0) {
        gl::DeleteTextures(1, &name_);
    }
}

// The chosen unit stays active afterwards, so later texture binds land on it.
void Texture::bind(int unit) const {
    gl::ActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    gl::BindTexture(GL_TEXTURE_2D, name_);
}

Image placeholder_image() {
    Image image;
    image.size = {8, 8};
    image.rgba.resize(8 * 8 * 4);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            // Squares are two pixels wide: (0,0) gives 0, magenta; (2,0) gives 1, black; (2,2)
            // gives 2, magenta again.
            bool magenta = ((x / 2) + (y / 2)) % 2 == 0;
            std::uint8_t* p = &image.rgba[static_cast<std::size_t>((y * 8 + x) * 4)];
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    }
    return image;
}

TextureCache::TextureCache() {
    Image white;
    white.size = {1, 1};
    white.rgba = {255, 255, 255, 255};
    white_ = Texture::from_image(white);
    placeholder_ = Texture::from_image(placeholder_image(), true);
}

const Texture& TextureCache::get(const std::string& path) {
    auto found = textures_.find(path);
    if (found == textures_.end()) {
        std::string error;
        std::optional<Image> image = load_image(path, error);
        std::unique_ptr<Texture> texture;
        if (image) {
            texture = Texture::from_image(*image);
        } else {
            log::error("render: cannot load picture '{}': {}", path, error);
        }
        // A failed load is stored as null, so the file is tried and logged once, not on each frame
        // that asks for it.
        found = textures_.emplace(path, std::move(texture)).first;
    }
    return found->second ? *found->second : *placeholder_;
}

// False both for a path never requested and for one that failed; it never triggers a load.
bool TextureCache::loaded(const std::string& path) const {
    auto found = textures_.find(path);
    return found != textures_.end() && found->second != nullptr;
}

}  // namespace triform::render
