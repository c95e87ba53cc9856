/*
 * Appends lines to a file opened on demand, with failed_ as a one-way switch that makes later
 * calls return early.
 */
#include "engine/analytics/JsonLinesFile.h"

#include "engine/core/Log.h"

#include <cmath>
#include <string>
#include <system_error>

namespace tw {

JsonLinesFile::JsonLinesFile(std::filesystem::path path, const Log& log)
    : path_(std::move(path)), log_(log) {}

bool JsonLinesFile::append(std::string_view line) {
    if (failed_) {
        return false;
    }
    if (!out_.is_open()) {
        // A folder that could not be made shows up as a failed open just below.
        std::error_code ignored;
        std::filesystem::create_directories(path_.parent_path(), ignored);
        // Append mode keeps the lines of earlier runs.
        out_.open(path_, std::ios::binary | std::ios::app);
        if (!out_) {
            fail("cannot open");
            return false;
        }
    }
    out_ << line << '\n';
    // Flushed at once: the lines are few, and a crash must not lose the ones before it.
    out_.flush();
    if (!out_) {
        fail("cannot write");
        return false;
    }
    return true;
}

double JsonLinesFile::stamp(double seconds) {
    // For example, 1.23456789 becomes 1.234568.
    return std::round(seconds * 1e6) / 1e6;
}

void JsonLinesFile::fail(std::string_view why) {
    failed_ = true;
    out_.close();
    log_.warning(std::string(why) + " " + path_.string() + "; its lines are dropped from now on");
}

} // namespace tw
