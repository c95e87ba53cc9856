#pragma once

#include "engine/core/Status.h"

#include <string_view>

namespace tw {

// http, https and market (store page) addresses only, without control characters.
bool acceptedUrl(std::string_view url);

// Starts xdg-open with the address as its only argument (no shell) and does not wait for it.
Status openOnDesktop(std::string_view url);

} // namespace tw
