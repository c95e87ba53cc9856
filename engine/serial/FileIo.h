#pragma once

#include "engine/serial/Result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace tw::serial {

// Reading and replacing whole files, such as the save files.

// The whole of a regular file no larger than `maxBytes`.
Result<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& path,
                                                std::size_t maxBytes);

// Replaces the file at `path` with `bytes` so that a crash or power loss at any moment leaves
// either the old file or the new one, never a torn mixture: the bytes go to a temporary file in
// the same folder, which is flushed to disk and renamed over the old one, and then the folder
// itself is flushed. On failure the old file is untouched and the error says why.
Status writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

} // namespace tw::serial
