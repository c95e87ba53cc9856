/*
 * Formats and routes diagnostics: write() obeys the process-wide switch and passes on to report(),
 * which ignores it and picks the sink or standard error.
 */
#include "engine/core/Log.h"

#include <atomic>
#include <cstdio>

namespace tw {

namespace {
std::atomic<bool> logEnabled{true};
} // namespace

std::string_view logLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info:
        return "info";
    case LogLevel::Warning:
        return "warning";
    case LogLevel::Error:
        return "error";
    }
    return "?";
}

void Log::setEnabled(bool enabled) {
    logEnabled.store(enabled);
}

bool Log::enabled() {
    return logEnabled.load();
}

void Log::write(LogLevel level, std::string_view text) const {
    if (enabled()) {
        report(level, text);
    }
}

void Log::report(LogLevel level, std::string_view text) const {
    if (sink_) {
        sink_(level, text);
        return;
    }
    const std::string_view name = logLevelName(level);
    // The precision arguments bound each print, since a string_view need not end in a null
    // character.
    std::fprintf(stderr, "%.*s: %.*s\n", static_cast<int>(name.size()), name.data(),
                 static_cast<int>(text.size()), text.data());
}

} // namespace tw
