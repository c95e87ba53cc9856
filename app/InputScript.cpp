/*
 * Turns the text of an input script into a sorted list of timed events, one line at a time. Each
 * line loses its comment, is split into words and is checked against the shape its event kind
 * needs; an `in` line opens a section, and the events after it carry that section's index. The
 * first bad line ends the parse with an error and no events. Loading from disk reads the whole
 * file and hands it to the same parser.
 */
#include "app/InputScript.h"

#include "engine/input/InputDevices.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string_view>

namespace tw::app {

namespace {

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) {
        out.push_back(w);
    }
    return out;
}

std::optional<double> parseNumber(std::string_view text) {
    double value = 0.0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The whole text has to be the number: from_chars stops at the first character it cannot use,
    // so "12x" leaves ptr short of end and is refused. It does accept "inf" and "nan", which the
    // finite test drops.
    if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(value)) {
        return std::nullopt;
    }
    return value;
}

std::optional<double> parseSeconds(std::string_view text) {
    const auto value = parseNumber(text);
    return value && *value >= 0.0 ? value : std::nullopt;
}

// T or T+REAL.
bool parseTime(const std::string& text, ScriptEvent& event) {
    // Without a plus, find gives npos and substr(0, npos) is the whole word. "12+3" splits into 12
    // game seconds and 3 real ones; "12+" fails because the empty rest is no number.
    const auto plus = text.find('+');
    const auto game = parseSeconds(std::string_view(text).substr(0, plus));
    const auto real = plus == std::string::npos
                          ? std::optional<double>(0.0)
                          : parseSeconds(std::string_view(text).substr(plus + 1));
    if (!game || !real) {
        return false;
    }
    event.time = *game;
    event.realDelay = *real;
    return true;
}

// Everything after the first `count` words of the line, trimmed; messages and press arguments
// may hold spaces.
std::string restAfter(const std::string& line, int count) {
    std::size_t pos = 0;
    for (int i = 0; i < count; ++i) {
        // Each round skips the blanks before a word and then the word itself, which leaves pos on
        // the blank after it. A line that ends with the word gives an empty string.
        pos = line.find_first_not_of(" \t", pos);
        pos = line.find_first_of(" \t", pos);
        if (pos == std::string::npos) {
            return {};
        }
    }
    const auto first = line.find_first_not_of(" \t", pos);
    if (first == std::string::npos) {
        return {};
    }
    // The carriage return of a CRLF line is trimmed here; words() drops it as white space by
    // itself.
    const auto last = line.find_last_not_of(" \t\r");
    return line.substr(first, last - first + 1);
}

std::string lineError(int line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

} // namespace

ScriptParse parseInputScript(const std::string& text) {
    ScriptParse result;
    std::istringstream in(text);
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++number;
        // A # cuts the line wherever it stands, so a message or argument cannot hold one.
        const std::string line = raw.substr(0, raw.find('#'));
        const auto w = words(line);
        if (w.empty()) {
            continue;
        }
        // Drops the events parsed so far but leaves the sections, so a caller has to go by the
        // error.
        const auto fail = [&](const std::string& what) {
            result.script.events.clear();
            result.error = lineError(number, what);
            return result;
        };
        if (w[0] == "in") {
            if (w.size() != 2) {
                return fail("expected: in SCENE");
            }
            result.script.sections.push_back(w[1]);
            continue;
        }
        if (w.size() < 2) {
            return fail("expected a time and an event");
        }
        ScriptEvent event;
        event.line = number;
        if (!parseTime(w[0], event)) {
            return fail("bad time '" + w[0] + "'");
        }
        // The list starts with the unnamed section, so events before any `in` line get 0 and those
        // after the first `in` get 1.
        event.section = static_cast<int>(result.script.sections.size()) - 1;
        const std::string& kind = w[1];
        if (kind == "key") {
            if (w.size() != 4 || (w[3] != "down" && w[3] != "up")) {
                return fail("expected: T key NAME down|up");
            }
            if (!input::isKeyName(w[2])) {
                return fail("unknown key '" + w[2] +
                            "' (SDL key names in lower case: up, w, space)");
            }
            event.action = KeyEvent{w[2], w[3] == "down"};
        } else if (kind == "click") {
            if (w.size() != 3) {
                return fail("expected: T click PATH");
            }
            event.action = ClickEvent{w[2]};
        } else if (kind == "press") {
            // The first dot splits the word: "Panel.Open.Now" gives component Panel and method
            // Open.Now.
            const auto dot = w.size() >= 3 ? w[2].find('.') : std::string::npos;
            if (dot == std::string::npos || dot == 0 || dot + 1 == w[2].size()) {
                return fail("expected: T press COMPONENT.METHOD [ARG]");
            }
            PressEvent press{w[2].substr(0, dot), w[2].substr(dot + 1), std::nullopt};
            if (w.size() > 3) {
                press.argument = restAfter(line, 3);
            }
            event.action = press;
        } else if (kind == "message") {
            if (w.size() < 5) {
                return fail("expected: T message OBJECT METHOD ARG");
            }
            event.action = MessageEvent{w[2], w[3], restAfter(line, 4)};
        } else if (kind == "teleport") {
            TeleportEvent teleport;
            // The size tests keep a short line from being indexed past its words; the single check
            // below then reports every failure. `ground` leaves y unset on purpose, while an unset
            // y for any other word means it did not parse.
            const auto x = w.size() >= 5 ? parseNumber(w[2]) : std::nullopt;
            const auto z = w.size() >= 5 ? parseNumber(w[4]) : std::nullopt;
            teleport.y = w.size() >= 5 && w[3] != "ground" ? parseNumber(w[3]) : std::nullopt;
            teleport.yawDegrees = w.size() == 6 ? parseNumber(w[5]) : std::nullopt;
            if (w.size() < 5 || w.size() > 6 || !x || !z || (w[3] != "ground" && !teleport.y) ||
                (w.size() == 6 && !teleport.yawDegrees)) {
                return fail("expected: T teleport X Y|ground Z [YAW_DEGREES]");
            }
            teleport.x = *x;
            teleport.z = *z;
            event.action = teleport;
        } else {
            return fail("unknown event '" + kind + "'");
        }
        result.script.events.push_back(std::move(event));
    }
    // Section comes before time because each section's clock starts over: 2 s in a later section
    // follows 50 s in an earlier one. The real delay takes no part, so 5+3 and 5 stay in file
    // order.
    std::stable_sort(result.script.events.begin(), result.script.events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) {
                         return a.section != b.section ? a.section < b.section : a.time < b.time;
                     });
    return result;
}

ScriptParse loadInputScript(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        ScriptParse result;
        result.error = "cannot read " + file.string();
        return result;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parseInputScript(text.str());
}

} // namespace tw::app
