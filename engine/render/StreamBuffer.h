#pragma once

#include <GL/glcorearb.h>
#include <cstddef>

namespace tw::render {

// A GL buffer refilled every frame. It keeps its storage and grows only when a frame needs
// more, so the driver does not allocate (and the kernel zero) fresh memory each frame.
class StreamBuffer {
public:
    StreamBuffer() = default;
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    // Creates the buffer name; needs a current context.
    void create();
    // Binds it to `target` and replaces its first `bytes` with `data`.
    void fill(GLenum target, const void* data, std::size_t bytes);
    GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
    std::size_t capacity_ = 0;
};

} // namespace tw::render
