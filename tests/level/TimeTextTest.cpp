/*
 * Checks how times and numbers become text, mostly through tables of input and expected output.
 * floatToTime chooses a layout by its format string and answers "error" for one it does not know,
 * clockText writes whole minutes and seconds, and formatNumber and formatComposite handle digit
 * patterns and braced items. The functions are called directly, without a scene.
 */
#include "level/TimeText.h"

#include "level/CompositeFormat.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace tw::level {
namespace {

struct FormatCase {
    float seconds;
    const char* format;
    const char* expected;
};

// The quotes keep a trailing space visible, as in the row "#0:00.00 ", which differs from an
// accepted format by that space alone.
void PrintTo(const FormatCase& c, std::ostream* os) {
    std::ostream& out = *os;
    out << '"' << c.format << "\" of " << c.seconds;
}

class FloatToTimeTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FloatToTimeTest, FormatsLikeThePlatform) {
    const FormatCase& c = GetParam();
    EXPECT_EQ(floatToTime(c.seconds, c.format), c.expected) << c.format << " of " << c.seconds;
}

// 75.25 s: 1 minute, 15 seconds, tenths 2, hundredths 25, thousandths 250. 5.5 s shows where
// '#' drops a digit that '0' keeps.
INSTANTIATE_TEST_SUITE_P(
    EveryFormat, FloatToTimeTest,
    testing::Values(FormatCase{75.25f, "00.0", "15:2"}, FormatCase{75.25f, "#0.0", "15:2"},
                    FormatCase{5.5f, "00.0", "05:5"}, FormatCase{5.5f, "#0.0", "5:5"},
                    FormatCase{75.25f, "00.00", "15:25"}, FormatCase{75.25f, "00.000", "15:250"},
                    FormatCase{5.5f, "#00.000", "05:500"}, FormatCase{75.25f, "#0:00", "1:15"},
                    FormatCase{5.5f, "#0:00", "0:05"}, FormatCase{75.25f, "#00:00", "01:15"},
                    FormatCase{75.25f, "0:00.0", "1:15.2"}, FormatCase{75.25f, "#0:00.0", "1:15.2"},
                    FormatCase{75.25f, "0:00.00", "1:15.25"},
                    FormatCase{75.25f, "#0:00.00", "1:15.25"},
                    FormatCase{75.25f, "0:00.000", "1:15.250"},
                    FormatCase{75.25f, "#0:00.000", "1:15.250"},
                    FormatCase{725.0f, "#0:00", "12:05"}, FormatCase{75.25f, "mm:ss", "error"},
                    FormatCase{75.25f, "", "error"}, FormatCase{75.25f, "#0:00.00 ", "error"},
                    FormatCase{75.25f, "#0:00.0O", "error"}));

struct ClockCase {
    float seconds;
    const char* expected;
};

void PrintTo(const ClockCase& c, std::ostream* os) {
    std::ostream& out = *os;
    out << c.seconds << " s";
}

class ClockTextTest : public testing::TestWithParam<ClockCase> {};

TEST_P(ClockTextTest, ShowsWholeMinutesAndSeconds) {
    EXPECT_EQ(clockText(GetParam().seconds), GetParam().expected);
}

// Fractions are cut, not rounded: 119.98 shows 01 : 59 and 59.999 shows 00 : 59. Minutes do not
// roll over into hours, so 6000.5 s gives 100 : 00 and the field grows past two digits.
INSTANTIATE_TEST_SUITE_P(Values, ClockTextTest,
                         testing::Values(ClockCase{0.0f, "00 : 00"}, ClockCase{125.7f, "02 : 05"},
                                         ClockCase{119.98f, "01 : 59"},
                                         ClockCase{59.999f, "00 : 59"},
                                         ClockCase{3600.0f, "60 : 00"},
                                         ClockCase{6000.5f, "100 : 00"}));

TEST(CompositeFormatTest, DigitPlaceholdersRoundAndPad) {
    EXPECT_EQ(formatNumber(7.0, "000"), "007");
    EXPECT_EQ(formatNumber(1234.0, "00"), "1234");
    // Halves round away from zero: 2.5 gives 3, where rounding to even would give 2, and -2.5
    // gives -3, padded to -03. A value that rounds to zero loses its sign, as -0.2 does.
    EXPECT_EQ(formatNumber(2.5, "0"), "3");
    EXPECT_EQ(formatNumber(-2.5, "00"), "-03");
    EXPECT_EQ(formatNumber(-0.2, "00"), "00");
    EXPECT_EQ(formatNumber(0.0, "#"), "");
    EXPECT_EQ(formatNumber(0.0, "#0"), "0");
}

TEST(CompositeFormatTest, BracesAndFaultyItems) {
    // Doubled braces are literal, so this reads as "{", item 0 padded to 04, then "}". The rows
    // below hold faulty items: an index past the single value, a missing pattern, a fractional
    // pattern and an unclosed brace.
    EXPECT_EQ(formatComposite("{{{0:00}}}", {4.0}), "{04}");
    EXPECT_EQ(formatComposite("{1:00}", {4.0}), "");
    EXPECT_EQ(formatComposite("{0}", {4.0}), "");
    EXPECT_EQ(formatComposite("{0:0.0}", {4.0}), "");
    EXPECT_EQ(formatComposite("{0:00", {4.0}), "");
}

} // namespace
} // namespace tw::level
