/*
 * Checks UTF-8 decoding by comparing whole strings, so the number of replacement characters counts
 * as well as their place.
 */
#include "engine/ui/Utf8.h"

#include <gtest/gtest.h>

namespace {

struct Utf8Case {
    const char* name;
    std::string bytes;
    std::u32string expected;
};

class Utf8Decode : public testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Decode, GivesCodePoints) {
    EXPECT_EQ(tw::ui::decodeUtf8(GetParam().bytes), GetParam().expected);
}

// A bad sequence gives one U+FFFD per byte, not one in all: E8 B6 cut off at the end gives two,
// and F4 90 80 80, which lies beyond U+10FFFF, gives four.
INSTANTIATE_TEST_SUITE_P(
    Cases, Utf8Decode,
    testing::Values(Utf8Case{"ascii", "Go 1", U"Go 1"},
                    Utf8Case{"chinese", "超时了！", U"超时了！"},
                    Utf8Case{"four_byte", "\xF0\x9F\x9A\x9A", U"\U0001F69A"},
                    Utf8Case{"truncated_at_end", "a\xE8\xB6", U"a\uFFFD\uFFFD"},
                    Utf8Case{"stray_continuation", "\x80x", U"\uFFFDx"},
                    Utf8Case{"overlong_slash", "\xC0\xAF", U"\uFFFD\uFFFD"},
                    Utf8Case{"surrogate", "\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},
                    Utf8Case{"beyond_unicode", "\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
                    Utf8Case{"invalid_lead", "\xFF", U"\uFFFD"}),
    [](const auto& param) { return std::string(param.param.name); });

} // namespace
