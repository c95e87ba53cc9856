#include "engine/serial/List.h"

#include <gtest/gtest.h>

namespace tw::serial {
namespace {

struct Growth {
    int adds;
    std::int32_t capacity;
};

void PrintTo(const Growth& g, std::ostream* os) {
    *os << g.adds << " adds";
}

class ListGrowth : public testing::TestWithParam<Growth> {};

// The platform's list starts without an item array, takes four slots on the first add and
// doubles whenever it is full; the serialiser writes that whole array.
TEST_P(ListGrowth, GrowsLikeThePlatformList) {
    List<int> list;
    for (int i = 0; i < GetParam().adds; ++i) {
        list.add(i);
    }
    EXPECT_EQ(list.capacity(), GetParam().capacity);
    EXPECT_EQ(list.version(), GetParam().adds);
    EXPECT_EQ(list.size(), static_cast<std::size_t>(GetParam().adds));
}

INSTANTIATE_TEST_SUITE_P(Adds, ListGrowth,
                         testing::Values(Growth{0, 0}, Growth{1, 4}, Growth{4, 4}, Growth{5, 8},
                                         Growth{8, 8}, Growth{9, 16}, Growth{300, 512},
                                         Growth{700, 1024}));

TEST(List, RestoredKeepsItsCapacityAndCounter) {
    auto list = List<int>::restored({1, std::nullopt, 3}, 3, 0);
    EXPECT_EQ(list.capacity(), 3);
    EXPECT_EQ(list.version(), 0);
    list.add(4);
    EXPECT_EQ(list.capacity(), 6);
    EXPECT_EQ(list.version(), 1);
}

TEST(List, ACapacityBelowTheCountIsRaised) {
    EXPECT_EQ(List<int>::restored({1, 2, 3}, 1, 7).capacity(), 3);
}

struct EntryCase {
    std::size_t index;
    std::optional<int> value;
};

void PrintTo(const EntryCase& c, std::ostream* os) {
    *os << "index " << c.index;
}

class ListEntry : public testing::TestWithParam<EntryCase> {};

// The indexes come from a table rather than the test body: GCC 12 at -O3 otherwise sees a
// constant index past the two known slots and warns about the access the bounds check prevents.
TEST_P(ListEntry, IsNullForAnAbsentSlotOrAMissingIndex) {
    const auto list = List<int>::restored({1, std::nullopt}, 4, 2);
    const int* entry = list.entry(GetParam().index);
    if (GetParam().value) {
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(*entry, *GetParam().value);
    } else {
        EXPECT_EQ(entry, nullptr);
    }
}

INSTANTIATE_TEST_SUITE_P(Slots, ListEntry,
                         testing::Values(EntryCase{0, 1}, EntryCase{1, std::nullopt},
                                         EntryCase{2, std::nullopt},
                                         EntryCase{static_cast<std::size_t>(-1), std::nullopt}));

TEST(List, TheCounterWrapsInsteadOfOverflowing) {
    auto list = List<int>::restored({}, 0, 2147483647);
    list.add(1);
    EXPECT_EQ(list.version(), -2147483647 - 1);
}

} // namespace
} // namespace tw::serial
