/*
 * Owns one OpenGL texture name and keeps its sampling set-up apart from its pixels. The
 * constructor makes the name, fixes swizzle, wrap and filters once, then hands over to update,
 * which can be called again later with new pixels. Both leave the texture bound to the active
 * unit, and both need a current GL context.
 */
#include "engine/render/Texture.h"

#include "engine/render/GlApi.h"

#include <utility>

namespace tw::render {

Texture::Texture(int width, int height, const std::uint8_t* pixels, Use use, int channels)
    : use_(use), channels_(channels == 1 ? 1 : 4) {
    gl.GenTextures(1, &id_);
    gl.BindTexture(GL_TEXTURE_2D, id_);
    // The single byte sits in red, so sampling is redirected to give (1, 1, 1, red).
    if (channels_ == 1) {
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    }
    const bool surface = use == Use::Surface;
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, surface ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, surface ? GL_REPEAT : GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                     surface ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    update(width, height, pixels);
}

Texture::~Texture() {
    if (id_ != 0) {
        gl.DeleteTextures(1, &id_);
    }
}

// The source is left with id 0, so its destructor deletes nothing.
Texture::Texture(Texture&& other) noexcept
    : id_(std::exchange(other.id_, 0)), width_(other.width_), height_(other.height_),
      use_(other.use_), channels_(other.channels_) {}

Texture& Texture::operator=(Texture&& other) noexcept {
    if (this != &other) {
        if (id_ != 0) {
            gl.DeleteTextures(1, &id_);
        }
        id_ = std::exchange(other.id_, 0);
        width_ = other.width_;
        height_ = other.height_;
        use_ = other.use_;
        channels_ = other.channels_;
    }
    return *this;
}

void Texture::update(int width, int height, const std::uint8_t* pixels) {
    width_ = width;
    height_ = height;
    gl.BindTexture(GL_TEXTURE_2D, id_);
    // Rows are tightly packed. With GL's default alignment of 4, a one-channel row 5 texels wide
    // would be read as 8 bytes.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (channels_ == 1) {
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
    } else {
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                      pixels);
    }
    // The minifying filter of a surface reads the smaller levels, so they are rebuilt after each
    // upload.
    if (use_ == Use::Surface) {
        gl.GenerateMipmap(GL_TEXTURE_2D);
    }
}

} // namespace tw::render
