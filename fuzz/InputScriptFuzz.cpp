// Feeds arbitrary text to the input-script parser. It either reads every line or names the line
// it refuses; it never crashes, and what it reads keeps the times in order.
#include "app/InputScript.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const tw::app::ScriptParse parsed = tw::app::parseInputScript(text);
    if (!parsed.error.empty() && parsed.error.rfind("line ", 0) != 0) {
        std::fprintf(stderr, "an error that names no line: %s\n", parsed.error.c_str());
        std::abort();
    }
    const auto& events = parsed.script.events;
    for (std::size_t i = 0; i < events.size(); ++i) {
        const bool ordered = i == 0 || events[i].section != events[i - 1].section ||
                             events[i - 1].time <= events[i].time;
        if (!std::isfinite(events[i].time) || !std::isfinite(events[i].realDelay) || !ordered) {
            std::fprintf(stderr, "line %d: a time out of order or not a number\n", events[i].line);
            std::abort();
        }
    }
    return 0;
}
