#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tw {

enum class LogLevel { Info, Warning, Error };

std::string_view logLevelName(LogLevel level);

// The engine's diagnostics. One process-wide switch turns all output off (the game does so at
// start); each engine sends its lines to a sink, standard error unless replaced (tests capture).
class Log {
public:
    static void setEnabled(bool enabled);
    static bool enabled();

    using Sink = std::function<void(LogLevel, std::string_view)>;
    // An empty sink restores standard error.
    void setSink(Sink sink) { sink_ = std::move(sink); }

    void info(std::string_view text) const { write(LogLevel::Info, text); }
    void warning(std::string_view text) const { write(LogLevel::Warning, text); }
    void error(std::string_view text) const { write(LogLevel::Error, text); }
    void write(LogLevel level, std::string_view text) const;
    // A failure the player must hear of, such as progress that was not saved: written whatever
    // the switch says.
    void report(LogLevel level, std::string_view text) const;

private:
    Sink sink_;
};

} // namespace tw
