#pragma once

#include <GL/glcorearb.h>
#include <cstdint>

namespace tw::render {

// An RGBA8 2D texture. Pictures for 3D surfaces repeat and use mipmaps; UI pictures clamp
// and filter linearly without mipmaps so glyph edges stay crisp.
class Texture {
public:
    enum class Use { Surface, Ui };

    Texture() = default;
    Texture(int width, int height, const std::uint8_t* rgba, Use use);
    ~Texture();
    Texture(Texture&& other) noexcept;
    Texture& operator=(Texture&& other) noexcept;
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Replaces the pixels, resizing when the size changed.
    void update(int width, int height, const std::uint8_t* rgba);

    GLuint id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    GLuint id_ = 0;
    int width_ = 0;
    int height_ = 0;
    Use use_ = Use::Surface;
};

} // namespace tw::render
