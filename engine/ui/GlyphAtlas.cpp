/*
 * Packs bitmaps at one write position on the last page: each goes right of the one before, a full
 * row moves down to a new shelf, and a page out of height gives way to a new one. Slots share
 * ownership of their page, so it outlives the atlas if need be.
 */
#include "engine/ui/GlyphAtlas.h"

#include "engine/ui/UiImageId.h"

#include <algorithm>

namespace tw::ui {

namespace {
// A blank border keeps linear filtering from bleeding a neighbour into a glyph's edge.
constexpr int kPadding = 1;
// The solid block: opaque texels from 1 to 5, so that filtering at its centre, 3, sees no edge.
constexpr int kSolidFrom = 1;
constexpr int kSolidTo = 5;
} // namespace

// At least 16 texels a side, which leaves room for the solid block.
GlyphAtlas::GlyphAtlas(int pageSize) : pageSize_(std::max(pageSize, 16)) {}

void GlyphAtlas::startPage() {
    auto page = std::make_shared<UiImage>();
    page->id = newUiImageId();
    page->width = pageSize_;
    page->height = pageSize_;
    page->channels = 1;
    page->pixels.assign(static_cast<std::size_t>(pageSize_) * pageSize_, 0);
    for (int y = kSolidFrom; y < kSolidTo; ++y) {
        for (int x = kSolidFrom; x < kSolidTo; ++x) {
            page->pixels[static_cast<std::size_t>(y) * pageSize_ + x] = 255;
        }
    }
    pages_.push_back(std::move(page));
    // The first shelf starts beside the block at x = 6 and counts its 4 rows as used, so the next
    // shelf starts no higher than y = 1 + 4 + 1 = 6, below the block.
    shelfX_ = kSolidTo + kPadding;
    shelfY_ = kPadding;
    shelfHeight_ = kSolidTo - kPadding;
}

std::optional<AtlasSlot> GlyphAtlas::add(int width, int height, const std::uint8_t* coverage) {
    if (width <= 0 || height <= 0 || width + 2 * kPadding > pageSize_ ||
        height + 2 * kPadding > pageSize_) {
        return std::nullopt;
    }
    if (pages_.empty()) {
        startPage();
    }
    if (shelfX_ + width + kPadding > pageSize_) {
        shelfX_ = kPadding;
        shelfY_ += shelfHeight_ + kPadding;
        shelfHeight_ = 0;
    }
    if (shelfY_ + height + kPadding > pageSize_) {
        startPage();
    }
    UiImage& page = *pages_.back();
    for (int row = 0; row < height; ++row) {
        // Source rows are read with no gap between them, so a bitmap with a wider pitch must be
        // repacked first.
        const std::uint8_t* source = coverage + static_cast<std::size_t>(row) * width;
        std::copy(source, source + width,
                  page.pixels.data() + static_cast<std::size_t>(shelfY_ + row) * pageSize_ +
                      shelfX_);
    }
    ++page.version;
    AtlasSlot slot{pages_.back(), shelfX_, shelfY_, width, height};
    shelfX_ += width + kPadding;
    shelfHeight_ = std::max(shelfHeight_, height);
    return slot;
}

} // namespace tw::ui
