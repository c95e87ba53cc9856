/*
 * Owns an off-screen GL target made of a colour and a depth renderbuffer, and reads its pixels
 * back as an image. The order is create(), bind(), draw, then read(); bindDefault() returns
 * drawing to the window. All calls go through the global `gl` table, so it must be loaded and a
 * context current, also when an object that holds a target is destroyed.
 */
#include "engine/render/Framebuffer.h"

#include "engine/render/GlApi.h"

#include <algorithm>

namespace tw::render {

Framebuffer::~Framebuffer() {
    release();
}

void Framebuffer::release() {
    // The framebuffer name stands for all three objects: they are made and deleted together.
    // Zeroing them makes a second call do nothing, so create() and the destructor can both call
    // this freely.
    if (framebuffer_ != 0) {
        gl.DeleteFramebuffers(1, &framebuffer_);
        gl.DeleteRenderbuffers(1, &colour_);
        gl.DeleteRenderbuffers(1, &depth_);
        framebuffer_ = colour_ = depth_ = 0;
    }
}

bool Framebuffer::create(int width, int height, std::string& error) {
    // Drops any earlier target first, so create() can be called again for another size. The old
    // target is gone even if the new size is refused.
    release();
    GLint maxSize = 0;
    gl.GetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxSize);
    if (width <= 0 || height <= 0 || width > maxSize || height > maxSize) {
        error = "capture size " + std::to_string(width) + "x" + std::to_string(height) +
                " is outside what the GL driver renders (at most " + std::to_string(maxSize) +
                " per side)";
        return false;
    }
    gl.GenFramebuffers(1, &framebuffer_);
    gl.GenRenderbuffers(1, &colour_);
    gl.GenRenderbuffers(1, &depth_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, colour_);
    // Storage goes to whichever renderbuffer is bound, so each one is bound just before it is
    // sized. Both need the same width and height as the picture.
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl.BindRenderbuffer(GL_RENDERBUFFER, depth_);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    const GLenum status = gl.CheckFramebufferStatus(GL_FRAMEBUFFER);
    // Unbinds on success and failure alike, after the status was taken, because the check looks at
    // the bound framebuffer.
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        release();
        error = "off-screen framebuffer is incomplete";
        return false;
    }
    width_ = width;
    height_ = height;
    return true;
}

void Framebuffer::bind() const {
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

void Framebuffer::bindDefault() {
    gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
}

Image Framebuffer::read() const {
    Image image;
    image.width = width_;
    image.height = height_;
    const std::size_t row = static_cast<std::size_t>(width_) * 4;
    image.rgba.resize(row * static_cast<std::size_t>(height_));
    // Leaves this framebuffer bound afterwards, so a caller that goes on drawing to the window
    // needs bindDefault() first.
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // Asks GL for rows without padding, to match the `row` bytes per line that the buffer is sized
    // for.
    gl.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    // GL's rows run bottom to top.
    for (int y = 0; y < height_ / 2; ++y) {
        std::uint8_t* top = image.rgba.data() + static_cast<std::size_t>(y) * row;
        // Swaps rows in pairs from the outside in: with a height of 5, rows 0 and 4 and rows 1 and
        // 3 change places and row 2 stays.
        std::uint8_t* bottom = image.rgba.data() + static_cast<std::size_t>(height_ - 1 - y) * row;
        std::swap_ranges(top, top + row, bottom);
    }
    return image;
}

} // namespace tw::render
