/*
 * Checks the conversion between records and JSON in both directions. Float cases go from record to
 * text and back, comparing the text and then the bits; the error cases alter one spot of the
 * stored first-run JSON, or replace it entirely, and compare the whole message. The reader returns
 * a variant of record types, so the tests pick out the player record with std::get once the result
 * is known to be ok. Edits to the JSON are plain text replacements and depend on the stored text's
 * compact spacing and field order.
 */
#include "core/RecordJson.h"

#include "tests/core/VectorFiles.h"

#include <bit>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace tw {
namespace {

struct FloatCase {
    float value;
    const char* text;
};

void PrintTo(const FloatCase& c, std::ostream* os) {
    *os << c.text;
}

// Cuts out what lies between the key and the next comma, so BestTime must not be the last field.
// From "BestTime":0.1, it returns 0.1.
std::string bestTimeText(const std::string& json) {
    const std::string key = "\"BestTime\":";
    const auto at = json.find(key) + key.size();
    return json.substr(at, json.find(',', at) - at);
}

class JsonFloat : public testing::TestWithParam<FloatCase> {};

// The shortest digits that give the float back, read back without passing through a double.
TEST_P(JsonFloat, PrintsShortestAndReadsBackExactly) {
    PlayerDataSerializeable record;
    record.BestTime = GetParam().value;
    const auto json = recordToJson(record);
    ASSERT_TRUE(json.ok()) << json.error();
    EXPECT_EQ(bestTimeText(json.value()), GetParam().text);
    const auto back = recordFromJson(json.value());
    ASSERT_TRUE(back.ok()) << back.error();
    // Bits are compared because == treats 0.0 and -0.0 as equal, and a lost sign would go
    // unnoticed.
    EXPECT_EQ(
        std::bit_cast<std::uint32_t>(std::get<PlayerDataSerializeable>(back.value()).BestTime),
        std::bit_cast<std::uint32_t>(GetParam().value));
}

// The values straddle the changes of notation: 1e-7 and 1e20 are written out in full, while 1e-8
// and 1e21 take an exponent. Negative zero keeps its ".0", unlike plain zero. The smallest
// denormal is about 1.4e-45, but "1e-45" is already enough to read the same float back.
INSTANTIATE_TEST_SUITE_P(
    Values, JsonFloat,
    testing::Values(FloatCase{500000.0f, "500000"}, FloatCase{0.1f, "0.1"},
                    FloatCase{193.2612f, "193.2612"}, FloatCase{55.0000038f, "55.000004"},
                    FloatCase{-2.5f, "-2.5"}, FloatCase{0.0f, "0"}, FloatCase{-0.0f, "-0.0"},
                    FloatCase{16777216.0f, "16777216"}, FloatCase{1e-7f, "0.0000001"},
                    FloatCase{1e-8f, "1e-08"}, FloatCase{1e20f, "100000000000000000000"},
                    FloatCase{1e21f, "1e+21"},
                    FloatCase{std::numeric_limits<float>::max(), "3.4028235e+38"},
                    FloatCase{std::numeric_limits<float>::denorm_min(), "1e-45"}));

// The game reads and writes such floats, so save show prints them and save write takes them back,
// as the strings JavaScript prints for them.
TEST(RecordJson, FloatsThatAreNoNumbersAreStrings) {
    PlayerDataSerializeable record;
    // The list is optional and starts out absent, so it is created before the car is added;
    // entry(0) then gives a pointer to that car for editing in place.
    record.CarsList.emplace().add(PlayerCar{});
    PlayerCar& car = *record.CarsList->entry(0);
    car.Speed = std::numeric_limits<float>::quiet_NaN();
    car.Acceleration = std::numeric_limits<float>::infinity();
    car.Control = -std::numeric_limits<float>::infinity();
    const auto json = recordToJson(record);
    ASSERT_TRUE(json.ok()) << json.error();
    for (const char* shown :
         {R"("Speed":"NaN")", R"("Acceleration":"Infinity")", R"("Control":"-Infinity")"}) {
        EXPECT_NE(json.value().find(shown), std::string::npos) << json.value();
    }
    const auto back = recordFromJson(json.value());
    ASSERT_TRUE(back.ok()) << back.error();
    const PlayerCar& read = *std::get<PlayerDataSerializeable>(back.value()).CarsList->entry(0);
    // NaN is unequal even to itself, so an equality check could not confirm it.
    EXPECT_TRUE(std::isnan(read.Speed));
    EXPECT_EQ(read.Acceleration, std::numeric_limits<float>::infinity());
    EXPECT_EQ(read.Control, -std::numeric_limits<float>::infinity());
    // The spelling is case-sensitive: "nan" is refused. The 5 replaced characters are the three
    // letters and both quotes.
    EXPECT_FALSE(recordFromJson(
                     std::string(json.value()).replace(json.value().find("\"NaN\""), 5, "\"nan\""))
                     .ok());
}

// Whole numbers are exact floats when the float holds them; the nearest float otherwise.
TEST(RecordJson, AWholeNumberIsAFloatToo) {
    std::string json = test::vectorJson("player-first-run");
    // The 17 characters are the quoted key, the colon and 500000. The new value, 16777217, is 2^24
    // + 1 and lies halfway between the floats 16777216 and 16777218; the tie goes to the even one,
    // 16777216.
    json.replace(json.find("\"BestTime\":500000"), 17, "\"BestTime\":16777217");
    const auto record = recordFromJson(json);
    ASSERT_TRUE(record.ok()) << record.error();
    EXPECT_EQ(std::get<PlayerDataSerializeable>(record.value()).BestTime, 16777216.0f);
}

struct JsonError {
    const char* name;
    std::string from; // replaced in the first-run JSON; empty: the whole text is `to`
    std::string to;
    const char* message;
};

void PrintTo(const JsonError& c, std::ostream* os) {
    *os << c.name;
}

class RecordJsonError : public testing::TestWithParam<JsonError> {};

TEST_P(RecordJsonError, IsOneClearLine) {
    std::string json = test::vectorJson("player-first-run");
    if (GetParam().from.empty()) {
        json = GetParam().to;
    } else {
        const auto at = json.find(GetParam().from);
        // Without this check, a search text no longer present in the stored JSON would make
        // replace throw, with nothing to say which text was missing.
        ASSERT_NE(at, std::string::npos) << GetParam().from;
        json.replace(at, GetParam().from.size(), GetParam().to);
    }
    const auto record = recordFromJson(json);
    ASSERT_FALSE(record.ok());
    EXPECT_EQ(record.error(), GetParam().message);
}

// The integer cases are one step outside the 32-bit range at each end. For floats, 1e39 exceeds
// the largest value, about 3.4e38, and 1e-60 is below the smallest denormal, so it is refused and
// not rounded to zero. Where CarsList gets a wrong value, the old array moves to a field "x" to
// keep the JSON well formed; the message expected is still the one about CarsList.
INSTANTIATE_TEST_SUITE_P(
    Inputs, RecordJsonError,
    testing::Values(
        JsonError{"Empty", "", "",
                  "bad JSON: parse error at line 1, column 1: syntax error while parsing value - "
                  "unexpected end of input; expected '[', '{', or a literal"},
        JsonError{"NotAnObject", "", "[1,2]", "bad JSON: the record must be one object"},
        JsonError{"Unterminated", "", "{\"PromoListList\":null",
                  "bad JSON: parse error at line 1, column 22: syntax error while parsing object - "
                  "unexpected end of input; expected '}'"},
        JsonError{"TrailingText", "", "{\"PromoListList\":null}\nx",
                  "bad JSON: parse error at line 2, column 1: syntax error while parsing value - "
                  "invalid literal; last read: '\"PromoListList\":null}<U+000A>x'; expected end "
                  "of input"},
        JsonError{"MissingField", "\"Rank\":1,", "", "Rank is missing"},
        JsonError{"UnknownField", "\"Rank\":1,", "\"Rank\":1,\"Rnak\":2,",
                  "Rnak is not a field of PlayerDataSerializeable"},
        JsonError{"FieldTwice", "\"Rank\":1,", "\"Rank\":1,\"Rank\":2,",
                  "bad JSON: field \"Rank\" appears twice"},
        JsonError{"StringForAnInteger", "\"Rank\":1", "\"Rank\":\"1\"",
                  "Rank is a string, expected a whole number"},
        JsonError{"FractionForAnInteger", "\"Rank\":1", "\"Rank\":1.5",
                  "Rank is a fractional number, expected a whole number"},
        JsonError{"IntegerTooLarge", "\"Rank\":1", "\"Rank\":2147483648",
                  "Rank is 2147483648, outside the 32-bit integers"},
        JsonError{"IntegerTooSmall", "\"Rank\":1", "\"Rank\":-2147483649",
                  "Rank is -2147483649, outside the 32-bit integers"},
        JsonError{"FloatTooLarge", "\"BestTime\":500000", "\"BestTime\":1e39",
                  "BestTime is a number no 32-bit float holds"},
        JsonError{"FloatTooSmall", "\"BestTime\":500000", "\"BestTime\":1e-60",
                  "BestTime is a number no 32-bit float holds"},
        JsonError{"NumberForABoolean", "\"isSoundOn\":true", "\"isSoundOn\":1",
                  "isSoundOn is a number, expected true or false"},
        JsonError{"ObjectForAList", "\"CarsList\":[{", "\"CarsList\":{},\"x\":[{",
                  "CarsList is an object, expected a list or null"},
        JsonError{"NumberForAList", "\"CarsList\":[{", "\"CarsList\":7,\"x\":[{",
                  "CarsList is a number, expected a list or null"},
        JsonError{"NumberForAnEntry", "\"envioronmentList\":[", "\"envioronmentList\":[3,",
                  "envioronmentList[0] is a number, expected an object"},
        JsonError{"EntryMissingAField", "{\"ID\":2,\"UnlockPrice\":2000,\"isLocked\":true}",
                  "{\"ID\":2,\"isLocked\":true}", "envioronmentList[1].UnlockPrice is missing"},
        JsonError{"EntryWithAnUnknownField", "{\"ID\":2,\"UnlockPrice\":2000,",
                  "{\"ID\":2,\"UnlockPrice\":2000,\"Price\":3,",
                  "envioronmentList[1].Price is not a field of PlayerEnvironment"},
        JsonError{"PromoEntryMistyped", "",
                  "{\"PromoListList\":[{\"Id\":1,\"gameLink\":5,"
                  "\"isPromoClicked\":false}]}",
                  "PromoListList[0].gameLink is a number, expected a string or null"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(RecordJson, NullListsAndEntriesAreAbsent) {
    std::string json = test::vectorJson("player-first-run");
    // Must match the stored text character for character, since it is used as the search string.
    const std::string environments = "[{\"ID\":1,\"UnlockPrice\":0,\"isLocked\":false},"
                                     "{\"ID\":2,\"UnlockPrice\":2000,\"isLocked\":true},"
                                     "{\"ID\":3,\"UnlockPrice\":4000,\"isLocked\":true}]";
    // Leaves two entries, a null followed by the environment with ID 2, so a null that was skipped
    // would show up in both the size and the positions below.
    json.replace(json.find(environments), environments.size(),
                 "[null,{\"ID\":2,\"UnlockPrice\":"
                 "2000,\"isLocked\":true}]");
    // Adding 11 steps over the quoted key and the colon and lands on the opening bracket. The
    // length in the next replacement includes the closing bracket, so the whole array becomes
    // null. This relies on envioronmentList following CarsList directly.
    const auto carsAt = json.find("\"CarsList\":[") + 11;
    json.replace(carsAt, json.find("],\"envioronmentList\"") + 1 - carsAt, "null");
    const auto record = recordFromJson(json);
    ASSERT_TRUE(record.ok()) << record.error();
    const auto& player = std::get<PlayerDataSerializeable>(record.value());
    EXPECT_FALSE(player.CarsList.has_value());
    ASSERT_TRUE(player.envioronmentList.has_value());
    // The null entry keeps its place and counts towards the size; it is read back as a null
    // pointer, while the list itself is present.
    EXPECT_EQ(player.envioronmentList->size(), 2u);
    EXPECT_EQ(player.envioronmentList->entry(0), nullptr);
    EXPECT_EQ(player.envioronmentList->entry(1)->UnlockPrice, 2000);
    // The version is 2 for two entries, so the null one counts here as well.
    EXPECT_EQ(player.envioronmentList->version(), 2);
}

} // namespace
} // namespace tw
