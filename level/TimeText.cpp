/*
 * Splits a time in seconds into whole-number parts and hands them to formatComposite, which makes
 * the text. clockText has one fixed pattern, while floatToTime computes every part it might need,
 * looks the format up in kFormats and lets the row's Args value pick the parts to pass. Neither
 * function keeps state between calls.
 */
#include "level/TimeText.h"

#include "level/CompositeFormat.h"

#include <array>
#include <cmath>

namespace tw::level {

// Both parts are cut toward zero, so a second shows only once it is complete. Minutes do not roll
// over into hours: 3725 s gives 62 and 5.
std::string clockText(float seconds) {
    const float minutes = std::trunc(seconds / 60.0f);
    const float rest = std::trunc(std::fmod(seconds, 60.0f));
    return formatComposite("{0:00} : {1:00}", {minutes, rest});
}

namespace {

enum class Args {
    SecondsTenths,
    SecondsHundredths,
    SecondsThousandths,
    MinutesSeconds,
    Full1,
    Full2,
    Full3
};

struct NamedFormat {
    std::string_view key;
    std::string_view pattern;
    Args args;
};

// A row's Args must supply the values its pattern's placeholders index, in that order. The three
// Seconds kinds drop the minutes, so 75.25 through "00.00" passes 15 and 25.
constexpr std::array<NamedFormat, 13> kFormats{{
    {"00.0", "{0:00}:{1:0}", Args::SecondsTenths},
    {"#0.0", "{0:#0}:{1:0}", Args::SecondsTenths},
    {"00.00", "{0:00}:{1:00}", Args::SecondsHundredths},
    {"00.000", "{0:00}:{1:000}", Args::SecondsThousandths},
    {"#00.000", "{0:#00}:{1:000}", Args::SecondsThousandths},
    {"#0:00", "{0:#0}:{1:00}", Args::MinutesSeconds},
    {"#00:00", "{0:#00}:{1:00}", Args::MinutesSeconds},
    {"0:00.0", "{0:0}:{1:00}.{2:0}", Args::Full1},
    {"#0:00.0", "{0:#0}:{1:00}.{2:0}", Args::Full1},
    {"0:00.00", "{0:0}:{1:00}.{2:00}", Args::Full2},
    {"#0:00.00", "{0:#0}:{1:00}.{2:00}", Args::Full2},
    {"0:00.000", "{0:0}:{1:00}.{2:000}", Args::Full3},
    {"#0:00.000", "{0:#0}:{1:00}.{2:000}", Args::Full3},
}};

} // namespace

std::string floatToTime(float seconds, std::string_view format) {
    // Worked in 32-bit floats throughout, as the values are handed to the formatter.
    const float t = seconds;
    // For 75.25 the parts are m 1, s 15, f1 2, f2 25 and f3 250. Each is floored rather than
    // rounded, so 59.9 s stays at 59.
    const float m = std::floor(t / 60.0f);
    const float s = std::fmod(std::floor(t), 60.0f);
    const float f1 = std::floor(std::fmod(t * 10.0f, 10.0f));
    const float f2 = std::floor(std::fmod(t * 100.0f, 100.0f));
    const float f3 = std::floor(std::fmod(t * 1000.0f, 1000.0f));
    for (const NamedFormat& named : kFormats) {
        if (named.key != format) {
            continue;
        }
        switch (named.args) {
        case Args::SecondsTenths:
            return formatComposite(named.pattern, {s, f1});
        case Args::SecondsHundredths:
            return formatComposite(named.pattern, {s, f2});
        case Args::SecondsThousandths:
            return formatComposite(named.pattern, {s, f3});
        case Args::MinutesSeconds:
            return formatComposite(named.pattern, {m, s});
        case Args::Full1:
            return formatComposite(named.pattern, {m, s, f1});
        case Args::Full2:
            return formatComposite(named.pattern, {m, s, f2});
        case Args::Full3:
            return formatComposite(named.pattern, {m, s, f3});
        }
    }
    return "error";
}

} // namespace tw::level
