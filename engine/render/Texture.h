#pragma once

#include <GL/glcorearb.h>
#include <cstdint>

namespace tw::render {

// A 2D texture of RGBA8 texels, or of one coverage byte each read as white with that alpha.
// Pictures for 3D surfaces repeat and use mipmaps; UI pictures clamp and filter linearly
// without mipmaps so glyph edges stay crisp.
class Texture {
public:
    enum class Use { Surface, Ui };

    Texture() = default;
    // `channels` is 4 (RGBA) or 1 (coverage).
    Texture(int width, int height, const std::uint8_t* pixels, Use use, int channels = 4);
    ~Texture();
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&& other) noexcept;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Replaces the pixels (as many channels as before), resizing when the size changed.
    void update(int width, int height, const std::uint8_t* pixels);

    GLuint id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    GLuint id_ = 0;
    int width_ = 0;
    int height_ = 0;
    Use use_ = Use::Surface;
    int channels_ = 4;
};

} // namespace tw::render
