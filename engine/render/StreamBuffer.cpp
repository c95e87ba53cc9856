/*
 * Owns one GL buffer: create must run before fill, and deletion needs the context too.
 */
#include "engine/render/StreamBuffer.h"

#include "engine/render/GlApi.h"

#include <algorithm>

namespace tw::render {

StreamBuffer::~StreamBuffer() {
    if (id_ != 0) {
        gl.DeleteBuffers(1, &id_);
    }
}

void StreamBuffer::create() {
    if (id_ == 0) {
        gl.GenBuffers(1, &id_);
    }
}

void StreamBuffer::fill(GLenum target, const void* data, std::size_t bytes) {
    gl.BindBuffer(target, id_);
    if (bytes > capacity_) {
        // At least doubles, so slow growth rarely reallocates: from 1000 bytes, needing 1100 gives
        // 2000.
        capacity_ = std::max(bytes, capacity_ * 2);
        gl.BufferData(target, static_cast<GLsizeiptr>(capacity_), nullptr, GL_DYNAMIC_DRAW);
    }
    gl.BufferSubData(target, 0, static_cast<GLsizeiptr>(bytes), data);
}

} // namespace tw::render
