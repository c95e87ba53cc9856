#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tw {

class Log;

// An append-only file of one JSON text a line (analytics events, the host's call log). The file
// is opened on the first line; when it cannot be opened or written, that is logged once and every
// later line is dropped, so a full disk or a read-only folder never stops the game. Only a regular
// file under the name itself is written: a symbolic link is not followed (it would send the lines
// into whatever file it names), and a pipe or device is left alone rather than waited on.
class JsonLinesFile {
public:
    JsonLinesFile(std::filesystem::path path, const Log& log);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // False when the line did not reach the file.
    bool append(std::string_view line);

    // A time stamp to the microsecond: the engine's clocks add up float frame times, whose last
    // digits would only be noise in the file.
    static double stamp(double seconds);

private:
    bool open();
    void fail(const std::string& why);

    std::filesystem::path path_;
    const Log& log_;
    int fd_ = -1;
    bool failed_ = false;
};

} // namespace tw
