#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace tw::ui {

// An RGBA8 picture the UI draws from: a glyph atlas page or an image's picture. The renderer
// uploads it when `version` changes and keys its GPU copy by `id`.
struct UiImage {
    std::uint32_t id = 0;
    std::uint32_t version = 0;
    int width = 0;
    int height = 0;
    // Four bytes a texel (RGBA), or one (coverage: white with that alpha, as glyphs are drawn).
    int channels = 4;
    std::vector<std::uint8_t> pixels; // width * height * channels bytes, rows top to bottom
};

// One corner of a UI triangle, in window pixels (origin top left, y down).
struct UiVertex {
    float x = 0, y = 0;
    float u = 0, v = 0;
    std::uint8_t r = 255, g = 255, b = 255, a = 255;
};

// A run of triangles drawn with one picture (or flat colour when `image` is null), in order.
struct UiBatch {
    std::shared_ptr<const UiImage> image;
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

// Everything the UI wants drawn this frame, back to front, over the 3D view.
struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiBatch> batches;

    void clear() {
        vertices.clear();
        indices.clear();
        batches.clear();
    }
};

} // namespace tw::ui
