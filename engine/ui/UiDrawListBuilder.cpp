/*
 * Turns rectangles and convex polygons into the vertices, indices and batches of a draw list. A
 * shape first goes through batchImage, which may lend a flat shape the last batch's picture, then
 * useImage, which extends that batch or opens a new one, and then its vertices and indices are
 * appended. A new batch starts at the current index count, so useImage must run before the indices
 * are pushed and be given exactly their number.
 */
#include "engine/ui/UiDrawListBuilder.h"

namespace tw::ui {

namespace {

UiVertex vertex(float x, float y, float u, float v, const UiColor& color) {
    return {x,
            y,
            u,
            v,
            UiColor::toByte(color.r),
            UiColor::toByte(color.g),
            UiColor::toByte(color.b),
            UiColor::toByte(color.a)};
}

} // namespace

void UiDrawListBuilder::knowSolidTexel(const std::shared_ptr<const UiImage>& image, float u,
                                       float v) {
    // The first position told for a picture is kept, so repeating the call for each glyph adds
    // nothing.
    for (const Solid& s : solids_) {
        if (s.image == image) {
            return;
        }
    }
    solids_.push_back({image, u, v});
}

std::shared_ptr<const UiImage>
UiDrawListBuilder::batchImage(const std::shared_ptr<const UiImage>& image, UvRect& uv) const {
    if (image || list_.batches.empty() || !list_.batches.back().image) {
        return image;
    }
    for (const Solid& s : solids_) {
        if (s.image == list_.batches.back().image) {
            // All corners share one point, so the whole shape samples the solid texel and shows
            // its vertex colour.
            uv = {s.u, s.v, s.u, s.v};
            return s.image;
        }
    }
    return image;
}

void UiDrawListBuilder::useImage(const std::shared_ptr<const UiImage>& image,
                                 std::uint32_t indices) {
    // Only the last batch can grow: joining an earlier one would draw the shape beneath what came
    // between. Pictures A, B, A therefore make three batches.
    if (list_.batches.empty() || list_.batches.back().image != image) {
        list_.batches.push_back({image, static_cast<std::uint32_t>(list_.indices.size()), 0});
    }
    list_.batches.back().indexCount += indices;
}

void UiDrawListBuilder::quad(const UiRect& rect, const UvRect& pictureUv, const UiColor& color,
                             const std::shared_ptr<const UiImage>& picture) {
    if (rect.width <= 0 || rect.height <= 0 || color.a <= 0) {
        return;
    }
    UvRect uv = pictureUv;
    useImage(batchImage(picture, uv), 6);
    const auto base = static_cast<std::uint32_t>(list_.vertices.size());
    list_.vertices.push_back(vertex(rect.x, rect.y, uv.u0, uv.v0, color));
    list_.vertices.push_back(vertex(rect.right(), rect.y, uv.u1, uv.v0, color));
    list_.vertices.push_back(vertex(rect.right(), rect.bottom(), uv.u1, uv.v1, color));
    list_.vertices.push_back(vertex(rect.x, rect.bottom(), uv.u0, uv.v1, color));
    // Two triangles share the diagonal from top left to bottom right; with base 8 they are 8, 9,
    // 10 and 8, 10, 11.
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) {
        list_.indices.push_back(base + i);
    }
}

void UiDrawListBuilder::polygon(std::span<const UiPoint> points, const UiRect& frame,
                                const UvRect& pictureUv, const UiColor& color,
                                const std::shared_ptr<const UiImage>& picture) {
    if (points.size() < 3 || frame.width <= 0 || frame.height <= 0 || color.a <= 0) {
        return;
    }
    UvRect uv = pictureUv;
    // A fan of n points has n - 2 triangles, so five points need nine indices.
    useImage(batchImage(picture, uv), static_cast<std::uint32_t>(points.size() - 2) * 3);
    const auto base = static_cast<std::uint32_t>(list_.vertices.size());
    for (const UiPoint& p : points) {
        const float s = (p.x - frame.x) / frame.width;
        const float t = (p.y - frame.y) / frame.height;
        list_.vertices.push_back(
            vertex(p.x, p.y, uv.u0 + (uv.u1 - uv.u0) * s, uv.v0 + (uv.v1 - uv.v0) * t, color));
    }
    for (std::uint32_t i = 1; i + 1 < points.size(); ++i) {
        list_.indices.push_back(base);
        list_.indices.push_back(base + i);
        list_.indices.push_back(base + i + 1);
    }
}

} // namespace tw::ui
