/*
 * Hands out ids from one atomic counter, so concurrent callers get different ones.
 */
#include "engine/ui/UiImageId.h"

#include <atomic>

namespace tw::ui {

std::uint32_t newUiImageId() {
    static std::atomic<std::uint32_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace tw::ui
