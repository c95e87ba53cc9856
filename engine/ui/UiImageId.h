#pragma once

#include <cstdint>

namespace tw::ui {

// A process-wide unique id for a new UiImage, never 0; the renderer keys its GPU copies by it.
std::uint32_t newUiImageId();

} // namespace tw::ui
