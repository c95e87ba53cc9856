#pragma once

#include "engine/ui/UiDrawList.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace tw::ui {

// Where a packed bitmap lies: its page and its texel rectangle there.
struct AtlasSlot {
    std::shared_ptr<const UiImage> page;
    int x = 0, y = 0, width = 0, height = 0;
};

// Packs coverage bitmaps into square pages of one byte a texel on shelves (rows of the tallest
// bitmap so far). They are drawn white with the coverage as alpha, so text tints with the vertex
// colour; a quarter of the memory of RGBA pages, in the game and in the driver. A page
// gets a new version whenever a bitmap is added, which tells the renderer to upload it again.
// Each page also keeps a small solid block, so flat shapes can be drawn from the same page as
// the text beside them, in one batch.
class GlyphAtlas {
public:
    explicit GlyphAtlas(int pageSize = 1024);

    // The centre of every page's solid block, in texels.
    static constexpr float kSolidTexel = 3.0f;

    // Copies a width x height coverage bitmap (one byte a texel, rows top to bottom). Bitmaps
    // larger than a page are refused.
    std::optional<AtlasSlot> add(int width, int height, const std::uint8_t* coverage);

    const std::vector<std::shared_ptr<UiImage>>& pages() const { return pages_; }
    int pageSize() const { return pageSize_; }

private:
    void startPage();

    int pageSize_;
    std::vector<std::shared_ptr<UiImage>> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
};

} // namespace tw::ui
