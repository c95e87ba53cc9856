#pragma once

#include "engine/render/Image.h"

#include <GL/glcorearb.h>
#include <string>

namespace tw::render {

// An off-screen colour and depth target, for captures larger than the window and views drawn
// smaller than it.
class Framebuffer {
public:
    Framebuffer() = default;
    ~Framebuffer();
    Framebuffer(const Framebuffer&) = delete;
    Framebuffer& operator=(const Framebuffer&) = delete;

    // Fails (with a message) when the size exceeds what the driver can render.
    bool create(int width, int height, std::string& error);
    void bind() const;
    static void bindDefault();
    // The colour pixels, flipped so row 0 is the top as in every picture file.
    Image read() const;

    GLuint id() const { return framebuffer_; }
    int width() const { return width_; }
    int height() const { return height_; }

private:
    void release();

    GLuint framebuffer_ = 0;
    GLuint colour_ = 0;
    GLuint depth_ = 0;
    int width_ = 0;
    int height_ = 0;
};

} // namespace tw::render
