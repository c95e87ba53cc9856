/*
 * Runs the stored record files through the binary and JSON codecs and compares the results with
 * the files themselves. Each file has a binary and a JSON form under one name, and the suites
 * cover different sets of them, because not every file can be rebuilt exactly from its values. The
 * difference lies in what JSON leaves out, such as a list's capacity and version. The single tests
 * at the end pin those down, along with the root class each decoder accepts.
 */
#include "core/RecordCodec.h"
#include "core/RecordJson.h"
#include "tests/core/JsonCompare.h"
#include "tests/core/VectorFiles.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

using test::vectorBytes;
using test::vectorJson;

// File names contain hyphens, which a test name may not, so they pass through testName first.
const auto kNames = [](const testing::TestParamInfo<std::string>& p) {
    return test::testName(p.param);
};

class EveryVector : public testing::TestWithParam<std::string> {};

// Names, order, nulls and values as the JSON file has them, on one line.
TEST_P(EveryVector, ReadsToExactlyItsJson) {
    const auto record = decodeSaveRecord(vectorBytes(GetParam()));
    ASSERT_TRUE(record.ok()) << record.error();
    const auto json = recordToJson(record.value());
    ASSERT_TRUE(json.ok()) << json.error();
    EXPECT_TRUE(test::sameJson(json.value(), vectorJson(GetParam())));
    // The first line break found must be the last character, so the text is one line and ends with
    // a break.
    EXPECT_EQ(json.value().find('\n'), json.value().size() - 1);
}

// Reading the printed form back gives the same values, shared objects or not.
TEST_P(EveryVector, ItsJsonReadsBackToTheSameValues) {
    const auto fromJson = recordFromJson(vectorJson(GetParam()));
    ASSERT_TRUE(fromJson.ok()) << fromJson.error();
    // Compares printed forms, not bytes, since JSON does not say whether two places held the same
    // object.
    const auto again = recordToJson(fromJson.value());
    ASSERT_TRUE(again.ok()) << again.error();
    EXPECT_TRUE(test::sameJson(again.value(), vectorJson(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Files, EveryVector, testing::ValuesIn(test::kAllVectors), kNames);

// Reading JSON adds the entries one by one, so capacity and version come out as adds leave them.
// Only files whose lists have that shape can match byte for byte.
class BuiltByAdds : public testing::TestWithParam<std::string> {};

TEST_P(BuiltByAdds, IsWrittenByteForByteFromItsValues) {
    const auto record = recordFromJson(vectorJson(GetParam()));
    ASSERT_TRUE(record.ok()) << record.error();
    EXPECT_EQ(encodeRecord(record.value()), vectorBytes(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Files, BuiltByAdds, testing::ValuesIn(test::kBuiltByAdds), kNames);

class Unshared : public testing::TestWithParam<std::string> {};

// Starts from the bytes instead of the JSON, so the stored capacity and version of each list are
// kept and must be written back too.
TEST_P(Unshared, WritesBackUnchanged) {
    const auto bytes = vectorBytes(GetParam());
    const auto record = decodeSaveRecord(bytes);
    ASSERT_TRUE(record.ok()) << record.error();
    EXPECT_EQ(encodeRecord(record.value()), bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, Unshared, testing::ValuesIn(test::kUnshared), kNames);

// A list copied from an array has no spare slots; its values built by adds grow the usual
// capacity, so they come out as the first-run file, whose values are the same.
TEST(RecordVector, ListsFromJsonAreBuiltByAdds) {
    // The file stores five cars with capacity 5 and version 0. Five adds give capacity 8 and
    // version 5 instead.
    const auto record = recordFromJson(vectorJson("player-exact-capacity"));
    ASSERT_TRUE(record.ok()) << record.error();
    EXPECT_EQ(encodeRecord(record.value()), vectorBytes("player-first-run"));
}

TEST(RecordVector, ReadsTheListsShapeAsStored) {
    const auto exact = decodePlayerData(vectorBytes("player-exact-capacity"));
    ASSERT_TRUE(exact.ok()) << exact.error();
    EXPECT_EQ(exact->CarsList->capacity(), 5);
    EXPECT_EQ(exact->CarsList->version(), 0);
    const auto nullEntry = decodePlayerData(vectorBytes("player-null-entry"));
    ASSERT_TRUE(nullEntry.ok()) << nullEntry.error();
    // Six entries, the null one included, outgrow four slots, so the capacity is 8 and the version
    // 6.
    EXPECT_EQ(nullEntry->CarsList->size(), 6u);
    EXPECT_EQ(nullEntry->CarsList->capacity(), 8);
    EXPECT_EQ(nullEntry->CarsList->version(), 6);
    // The absent entry still takes up index 1 and counts in the size.
    EXPECT_FALSE((*nullEntry->CarsList)[1].has_value());
}

// Both files are well-formed, so the root's class name alone must cause the refusal, in either
// direction.
TEST(RecordVector, EachDecoderWantsItsOwnRoot) {
    const auto player = decodePlayerData(vectorBytes("promo-defaults"));
    ASSERT_FALSE(player.ok());
    EXPECT_EQ(player.error(),
              "the root object is of class PromoDataSrialized, expected PlayerDataSerializeable");
    const auto promo = decodePromoData(vectorBytes("player-first-run"));
    ASSERT_FALSE(promo.ok());
    EXPECT_EQ(promo.error(),
              "the root object is of class PlayerDataSerializeable, expected PromoDataSrialized");
    // The file refused above is accepted by its own decoder, which shows that the file was not at
    // fault.
    const auto promoOk = decodePromoData(vectorBytes("promo-defaults"));
    ASSERT_TRUE(promoOk.ok()) << promoOk.error();
    EXPECT_EQ(promoOk->PromoListList->size(), 3u);
}

} // namespace
} // namespace tw
