#pragma once

#include "engine/render/ShaderProgram.h"
#include "engine/render/StreamBuffer.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiDrawList.h"

#include <cstdint>
#include <string>
#include <unordered_map>

namespace tw::render {

// Draws the UI's triangle lists over the 3D view. Pictures are uploaded the first time their
// id is seen and again whenever their version changes; pictures unused for a while are freed.
class UiRenderer {
public:
    UiRenderer() = default;
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    bool init(std::string& error);
    // Returns the number of draw calls made. `white` stands in for batches without a picture.
    int draw(const ui::UiDrawList& list, int targetWidth, int targetHeight, const Texture& white);

private:
    struct Cached {
        std::uint32_t version = 0;
        std::uint64_t lastUsedFrame = 0;
        Texture texture;
    };
    const Texture& picture(const ui::UiImage& image);

    ShaderProgram program_;
    GLint screenSize_ = -1;
    GLint textureUnit_ = -1;
    GLuint vertexArray_ = 0;
    StreamBuffer vertices_;
    StreamBuffer indices_;
    std::unordered_map<std::uint32_t, Cached> cache_;
    std::uint64_t frame_ = 0;
};

} // namespace tw::render
