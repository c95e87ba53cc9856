/*
 * Checks how a player record turns stored numbers into usable ones. A record built with numbered
 * list entries, or with no lists, is given arbitrary selections, and the accessors must clamp them
 * to the entries that exist while the stored fields keep their values. Lookups by number are
 * stricter: they give null instead of clamping.
 */
#include "core/PlayerDataSerializeable.h"

#include "core/MConstants.h"
#include "core/RecordCodec.h"
#include "tests/core/VectorFiles.h"

#include <gtest/gtest.h>

namespace tw {
namespace {

// The null-lists file holds a record as created in memory.
TEST(PlayerDataSerializeable, ANewRecordIsTheOneInTheNullListsFile) {
    // Compares the whole encoding, so a changed default in any written field shows up here.
    EXPECT_EQ(encodeRecord(PlayerDataSerializeable{}), test::vectorBytes("player-null-lists"));
}

// Gives each entry an ID equal to its number, so a lookup that is off by one returns a visibly
// wrong ID.
PlayerDataSerializeable withGarage(int vehicles, int environments) {
    PlayerDataSerializeable record;
    record.CarsList.emplace();
    for (int i = 1; i <= vehicles; ++i) {
        record.CarsList->add(PlayerCar{.ID = i});
    }
    record.envioronmentList.emplace();
    for (int i = 1; i <= environments; ++i) {
        record.envioronmentList->add(PlayerEnvironment{.ID = i});
    }
    return record;
}

struct RangeCase {
    std::int32_t stored;
    std::int32_t vehicle;     // of five
    std::int32_t environment; // of three
    std::int32_t level;       // of fifteen
};

void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.stored;
}

class NumbersFromAFile : public testing::TestWithParam<RangeCase> {};

// A file may hold any number; what indexes is brought into range, what is stored stays.
TEST_P(NumbersFromAFile, AreBroughtIntoRangeWhereUsed) {
    auto record = withGarage(5, 3);
    const std::int32_t stored = GetParam().stored;
    record.CurrentSelectedVehicle = stored;
    record.LastUnlockedVehicle = stored;
    record.CurrentEnvironment = stored;
    record.currentSelectLevel = stored;
    record.LastUnlockedLevel = stored;
    EXPECT_EQ(record.selectedVehicleNumber(), GetParam().vehicle);
    EXPECT_EQ(record.lastUnlockedVehicleNumber(), GetParam().vehicle);
    EXPECT_EQ(record.environmentNumber(), GetParam().environment);
    EXPECT_EQ(record.selectedLevelNumber(), GetParam().level);
    EXPECT_EQ(record.lastUnlockedLevelNumber(), GetParam().level);
    EXPECT_EQ(record.CurrentSelectedVehicle, stored);
    EXPECT_EQ(record.LastUnlockedLevel, stored);
}

// 6 is past five vehicles and three environments but within fifteen levels, hence 5, 3, 6. Zero
// and negatives rise to 1. The lowest int is written as a subtraction because 2147483648 alone
// does not fit an int.
INSTANTIATE_TEST_SUITE_P(Stored, NumbersFromAFile,
                         testing::Values(RangeCase{1, 1, 1, 1}, RangeCase{3, 3, 3, 3},
                                         RangeCase{5, 5, 3, 5}, RangeCase{6, 5, 3, 6},
                                         RangeCase{16, 5, 3, 15}, RangeCase{0, 1, 1, 1},
                                         RangeCase{-4, 1, 1, 1},
                                         RangeCase{-2147483647 - 1, 1, 1, 1},
                                         RangeCase{2147483647, 5, 3, 15}));

// A number of 1 therefore does not promise an entry: with a null list the lookup for 1 still gives
// null.
TEST(PlayerDataSerializeable, WithoutListsEveryNumberIsOne) {
    PlayerDataSerializeable record;
    record.CurrentSelectedVehicle = 4;
    record.CurrentEnvironment = 2;
    EXPECT_EQ(record.selectedVehicleNumber(), 1);
    EXPECT_EQ(record.environmentNumber(), 1);
    EXPECT_EQ(record.vehicle(1), nullptr);
    EXPECT_EQ(record.environment(1), nullptr);
}

TEST(PlayerDataSerializeable, EntriesAreFoundByNumberFromOne) {
    // Index 2 holds number 3; resetting it leaves the slot in place, so number 5 is still found.
    auto record = withGarage(5, 3);
    (*record.CarsList)[2].reset();
    ASSERT_NE(record.vehicle(1), nullptr);
    EXPECT_EQ(record.vehicle(1)->ID, 1);
    EXPECT_EQ(record.vehicle(5)->ID, 5);
    EXPECT_EQ(record.vehicle(3), nullptr); // an absent entry
    EXPECT_EQ(record.vehicle(0), nullptr);
    EXPECT_EQ(record.vehicle(6), nullptr);
    // Subtracting one from this value before checking the range would overflow.
    EXPECT_EQ(record.vehicle(-2147483647 - 1), nullptr);
    EXPECT_EQ(record.environment(3)->ID, 3);
    EXPECT_EQ(record.environment(4), nullptr);
}

} // namespace
} // namespace tw
