/*
 * Turns numbers into whole-number text by digit patterns. minimumDigits() reduces a pattern to one
 * count or rejects it, and formatWith() rounds and pads to that count; both public functions are
 * built on this pair.
 */
#include "level/CompositeFormat.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <span>

namespace tw::level {

namespace {

// Digits shown at least: the placeholders from the first '0' on ("#0" one, "#00" two).
std::optional<std::size_t> minimumDigits(std::string_view pattern) {
    if (pattern.empty()) {
        return std::nullopt;
    }
    std::size_t minimum = 0;
    bool seenZero = false;
    for (char c : pattern) {
        if (c == '0') {
            seenZero = true;
        } else if (c != '#') {
            return std::nullopt;
        }
        // Once a '0' was seen, a later '#' counts as well: "0#" gives 2, while "#" alone gives 0.
        if (seenZero) {
            ++minimum;
        }
    }
    return minimum;
}

// The rounded value must fit std::int64_t. With a minimum of 2, 7 gives "07", 123 stays "123" and
// -2.5 gives "-03", since the sign is not counted as a digit.
std::string formatWith(double value, std::size_t minimum) {
    const double rounded = std::round(value); // halves away from zero
    std::string digits;
    // Zero adds no digit of its own, so the minimum alone decides: "#" shows nothing and "00"
    // shows "00".
    if (rounded != 0.0) {
        digits = std::to_string(static_cast<std::int64_t>(std::fabs(rounded)));
    }
    if (digits.size() < minimum) {
        digits.insert(0, minimum - digits.size(), '0');
    }
    // A value that rounds to zero shows no sign.
    return rounded < 0.0 ? "-" + digits : digits;
}

} // namespace

// An empty result can mean a rejected pattern or a zero shown through "#".
std::string formatNumber(double value, std::string_view pattern) {
    const std::optional<std::size_t> minimum = minimumDigits(pattern);
    return minimum ? formatWith(value, *minimum) : std::string();
}

std::string formatComposite(std::string_view format, std::initializer_list<double> args) {
    // Read in place: the clock formats its text without touching the heap.
    const std::span<const double> values(args.begin(), args.size());
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        const char c = format[i];
        // Only a doubled brace is an escape; a single '}' outside an item falls through and is
        // copied as it is.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c != '{') {
            out += c;
            continue;
        }
        const std::size_t close = format.find('}', i);
        if (close == std::string_view::npos) {
            return {};
        }
        // For "{0:00}" the item is "0:00", split at the colon into index 0 and pattern "00". Each
        // failure below drops the text built so far as well.
        const std::string_view item = format.substr(i + 1, close - i - 1);
        const std::size_t colon = item.find(':');
        const std::string_view indexText = item.substr(0, colon);
        if (indexText.empty() ||
            indexText.find_first_not_of("0123456789") != std::string_view::npos) {
            return {};
        }
        const std::size_t index = std::stoul(std::string(indexText));
        if (index >= values.size()) {
            return {};
        }
        if (colon == std::string_view::npos) {
            return {};
        }
        const std::optional<std::size_t> minimum = minimumDigits(item.substr(colon + 1));
        if (!minimum) {
            return {};
        }
        out += formatWith(values[index], *minimum);
        // The loop's own increment then steps past the closing brace.
        i = close;
    }
    return out;
}

} // namespace tw::level
