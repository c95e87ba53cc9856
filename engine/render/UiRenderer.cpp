/*
 * Turns a UI draw list into GL calls, one per usable batch, with a texture cache keyed by picture
 * id. init must succeed before the first draw, since it builds the shader, the vertex layout and
 * the two stream buffers. Each draw advances a frame counter, drops pictures left unused too long,
 * refills the buffers and then walks the batches in list order, so later batches blend over
 * earlier ones.
 */
#include "engine/render/UiRenderer.h"

#include "engine/render/GlApi.h"
#include "engine/render/Shaders.h"

#include <cstddef>

namespace tw::render {

namespace {

// Pictures not drawn for this many frames (about two seconds) give their GPU memory back.
constexpr std::uint64_t kEvictAfterFrames = 120;

const void* offsetOf(std::size_t bytes) {
    return reinterpret_cast<const void*>(bytes);
}

} // namespace

// Only the vertex array is deleted by hand; cached textures delete their own names as the map is
// destroyed.
UiRenderer::~UiRenderer() {
    if (vertexArray_ != 0) {
        gl.DeleteVertexArrays(1, &vertexArray_);
    }
}

bool UiRenderer::init(std::string& error) {
    if (!program_.build(shaders::kUiVertex, shaders::kUiFragment, glIsEs(), error)) {
        error = "UI shader: " + error;
        return false;
    }
    screenSize_ = program_.uniform("uScreenSize");
    textureUnit_ = program_.uniform("uTexture");
    gl.GenVertexArrays(1, &vertexArray_);
    vertices_.create();
    indices_.create();
    gl.BindVertexArray(vertexArray_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vertices_.id());
    constexpr auto stride = static_cast<GLsizei>(sizeof(ui::UiVertex));
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, offsetOf(offsetof(ui::UiVertex, x)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, offsetOf(offsetof(ui::UiVertex, u)));
    gl.EnableVertexAttribArray(2);
    // The four colour bytes are normalised, so 255 reaches the shader as 1.0.
    gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           offsetOf(offsetof(ui::UiVertex, r)));
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indices_.id());
    gl.BindVertexArray(0);
    return true;
}

// The reference points into the cache, so it holds until that entry is erased, which happens only
// at the start of a later draw.
const Texture& UiRenderer::picture(const ui::UiImage& image) {
    auto [it, inserted] = cache_.try_emplace(image.id);
    Cached& cached = it->second;
    if (inserted) {
        cached.texture = Texture(image.width, image.height, image.pixels.data(), Texture::Use::Ui,
                                 image.channels);
        cached.version = image.version;
    } else if (cached.version != image.version) {
        // update keeps the texture's name, sampling set-up and channel count and replaces size and
        // pixels.
        cached.texture.update(image.width, image.height, image.pixels.data());
        cached.version = image.version;
    }
    cached.lastUsedFrame = frame_;
    return cached.texture;
}

int UiRenderer::draw(const ui::UiDrawList& list, int targetWidth, int targetHeight,
                     const Texture& white) {
    ++frame_;
    // Runs before the early return, so pictures also age while the UI is empty. A picture last
    // drawn in frame 10 survives frame 130 and is freed in frame 131.
    std::erase_if(cache_, [this](const auto& entry) {
        return frame_ - entry.second.lastUsedFrame > kEvictAfterFrames;
    });
    if (list.batches.empty() || list.vertices.empty()) {
        return 0;
    }
    gl.Viewport(0, 0, targetWidth, targetHeight);
    gl.Disable(GL_SCISSOR_TEST);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    gl.UseProgram(program_.id());
    gl.Uniform2f(screenSize_, static_cast<float>(targetWidth), static_cast<float>(targetHeight));
    gl.Uniform1i(textureUnit_, 0);
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindVertexArray(vertexArray_);
    vertices_.fill(GL_ARRAY_BUFFER, list.vertices.data(),
                   list.vertices.size() * sizeof(ui::UiVertex));
    // The vertex array is bound, so this also sets its element buffer.
    indices_.fill(GL_ELEMENT_ARRAY_BUFFER, list.indices.data(),
                  list.indices.size() * sizeof(std::uint32_t));
    int calls = 0;
    for (const ui::UiBatch& batch : list.batches) {
        // A batch reaching past the index list is the producer's bug; skip it, never read past.
        if (batch.indexCount == 0 || batch.firstIndex > list.indices.size() ||
            batch.indexCount > list.indices.size() - batch.firstIndex) {
            // The test compares with the room left instead of adding, so it cannot overflow: with
            // 100 indices, a batch of 20 starting at 90 has only 10 left and is skipped.
            continue;
        }
        const ui::UiImage* image = batch.image.get();
        // An upload reads width × height × channels bytes from the pixels, so a picture of any
        // other length is drawn with the white texture instead.
        const bool hasPicture =
            image != nullptr && image->width > 0 && image->height > 0 &&
            (image->channels == 1 || image->channels == 4) &&
            image->pixels.size() == static_cast<std::size_t>(image->width) *
                                        static_cast<std::size_t>(image->height) *
                                        static_cast<std::size_t>(image->channels);
        // An upload inside picture() binds its texture too, but it finishes before this bind,
        // which decides what the batch samples.
        gl.BindTexture(GL_TEXTURE_2D, hasPicture ? picture(*batch.image).id() : white.id());
        gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.indexCount), GL_UNSIGNED_INT,
                        offsetOf(batch.firstIndex * sizeof(std::uint32_t)));
        ++calls;
    }
    gl.BindVertexArray(0);
    gl.Disable(GL_BLEND);
    return calls;
}

} // namespace tw::render
