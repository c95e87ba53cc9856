#pragma once

#include "engine/ui/FillGeometry.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiRect.h"

#include <memory>
#include <span>
#include <vector>

namespace tw::ui {

// Texture coordinates of a picture's part, (u0, v0) at the top left.
struct UvRect {
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
};

// Appends shapes to a draw list back to front, starting a new batch only when the picture
// changes, so a panel of flat colours and one atlas costs a couple of draw calls.
class UiDrawListBuilder {
public:
    explicit UiDrawListBuilder(UiDrawList& list) : list_(list) {}

    // A picture holding an opaque white texel at (u, v): flat shapes that follow a batch of
    // that picture are drawn from it instead of starting a flat batch of their own.
    void knowSolidTexel(const std::shared_ptr<const UiImage>& image, float u, float v);

    // `image` null draws flat colour.
    void quad(const UiRect& rect, const UvRect& uv, const UiColor& color,
              const std::shared_ptr<const UiImage>& image);
    // A convex polygon inside `frame`, drawn as a fan from its first point; texture
    // coordinates follow each point's place in `frame`.
    void polygon(std::span<const UiPoint> points, const UiRect& frame, const UvRect& uv,
                 const UiColor& color, const std::shared_ptr<const UiImage>& image);

private:
    struct Solid {
        std::shared_ptr<const UiImage> image;
        float u, v;
    };
    // The picture and coordinates to draw a shape with, flat shapes folded into the last batch
    // where it has a solid texel.
    std::shared_ptr<const UiImage> batchImage(const std::shared_ptr<const UiImage>& image,
                                              UvRect& uv) const;
    void useImage(const std::shared_ptr<const UiImage>& image, std::uint32_t indices);

    UiDrawList& list_;
    std::vector<Solid> solids_;
};

} // namespace tw::ui
