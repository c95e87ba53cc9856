#pragma once

#include "engine/serial/Result.h"

#include <filesystem>
#include <iosfwd>

namespace tw {

// `tarnwheel save show FILE`: prints the record in a save or promotion file as one JSON line.
serial::Status showSaveFile(const std::filesystem::path& file, std::ostream& out);

// `tarnwheel save write FILE`: reads a record's JSON form from `in` and replaces the file with
// it, atomically. Nothing is written on error.
serial::Status writeSaveFile(const std::filesystem::path& file, std::istream& in);

} // namespace tw
