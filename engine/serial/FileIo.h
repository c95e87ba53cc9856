#pragma once

#include "engine/serial/Result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace tw::serial {

// Reading and replacing whole files, such as the save files.

// What reading a whole file found. A file that is there but cannot be read (no permission, an
// I/O error, a pipe or a folder under that name) is told apart from one that was read and turned
// out too long, since only the second is known to hold nothing of use.
struct FileRead {
    enum class Outcome { Read, Missing, Unreadable, TooLong };
    Outcome outcome = Outcome::Missing;
    std::vector<std::uint8_t> bytes; // when Read
    std::string error;               // why, when not Read
};

// The whole of a regular file no larger than `maxBytes`. The file is opened without blocking and
// examined through the opened descriptor, so a pipe under the name cannot stall the reader.
FileRead readRegularFile(const std::filesystem::path& path, std::size_t maxBytes);

// readRegularFile, any failure as an error.
Result<std::vector<std::uint8_t>> readFileBytes(const std::filesystem::path& path,
                                                std::size_t maxBytes);

// Replaces the file at `path` with `bytes` so that a crash or power loss at any moment leaves
// either the old file or the new one, never a torn mixture: the bytes go to a temporary file in
// the same folder, which is flushed to disk and renamed over the old one, and then the folder
// itself is flushed. On failure the old file is untouched and the error says why.
Status writeFileAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes);

} // namespace tw::serial
