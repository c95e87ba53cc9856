/*
 * Runs the UTF-8 check over named texts and compares each verdict with the expected one. The cases
 * pair valid text with malformed sequences.
 */
#include "engine/serial/Utf8.h"

#include <gtest/gtest.h>
#include <string>

namespace tw::serial {
namespace {

struct Utf8Case {
    const char* name;
    std::string text;
    bool valid;
};

// Prints the name instead of the text, which may hold bytes that are not valid UTF-8.
void PrintTo(const Utf8Case& c, std::ostream* os) {
    *os << c.name;
}

class Utf8 : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8, IsCheckedStrictly) {
    EXPECT_EQ(isValidUtf8(GetParam().text), GetParam().valid);
}

// The upper limit is tested from both sides: F4 8F BF BF is U+10FFFF and passes, F4 90 80 80 would
// be U+110000 and fails. C0 AF spells a slash in two bytes where one is enough. The text with a
// NUL passes its length, since a plain literal would end at "a".
INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8,
    testing::Values(Utf8Case{"Empty", "", true}, Utf8Case{"Ascii", "PlayerCar", true},
                    Utf8Case{"Chinese", "链接", true}, Utf8Case{"Accents", "ünïcödé", true},
                    Utf8Case{"FourBytes", "\xf0\x9f\x9a\x9a", true},
                    Utf8Case{"HighestCodePoint", "\xf4\x8f\xbf\xbf", true},
                    Utf8Case{"NulInside", std::string("a\0b", 3), true},
                    Utf8Case{"LoneContinuation", "\x80", false},
                    Utf8Case{"OverlongSlash", "\xc0\xaf", false},
                    Utf8Case{"OverlongThreeBytes", "\xe0\x80\xaf", false},
                    Utf8Case{"Surrogate", "\xed\xa0\x80", false},
                    Utf8Case{"PastTheLastCodePoint", "\xf4\x90\x80\x80", false},
                    Utf8Case{"FiveByteLead", "\xf8\x88\x80\x80\x80", false},
                    Utf8Case{"CutShort", "\xe9\x93", false},
                    Utf8Case{"ContinuationMissing", "\xe9\x41\x41", false}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace tw::serial
