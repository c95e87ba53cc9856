#include "NrbfBytes.h"
#include "engine/serial/NrbfReader.h"

#include <gtest/gtest.h>

namespace tw::serial {
namespace {

using test::Bytes;

const ClassInfo& rootInfo(const Graph& graph) {
    return *std::get<ClassNode>(graph.nodes.at(graph.root)).info;
}

// Class metadata is shared between reads of the same bytes; what the library ids stand for is
// part of what must match.
TEST(ClassInfoCache, TheSameBytesUnderOtherLibrariesReadAsTheirOwn) {
    const auto first = readNrbf(Bytes().header().library(2, "First").box(1, 3).end().data);
    const auto again = readNrbf(Bytes().header().library(2, "First").box(1, 4).end().data);
    const auto other = readNrbf(Bytes().header().library(2, "Other").box(1, 3).end().data);
    ASSERT_TRUE(first.ok() && again.ok() && other.ok());
    EXPECT_EQ(rootInfo(first.value()).library, "First");
    EXPECT_EQ(rootInfo(other.value()).library, "Other");
    EXPECT_EQ(&rootInfo(first.value()), &rootInfo(again.value()));
    EXPECT_EQ(std::get<std::int32_t>(std::get<ClassNode>(again->nodes[again->root]).values[0]), 4);
}

TEST(ClassInfoCache, AMemberTypesLibraryIsPartOfTheMatch) {
    // link() declares its member as class Box of library 2.
    const auto a = readNrbf(Bytes().header().library(2, "A").link(1).u8(10).end().data);
    const auto b = readNrbf(Bytes().header().library(2, "B").link(1).u8(10).end().data);
    ASSERT_TRUE(a.ok() && b.ok());
    EXPECT_EQ(rootInfo(a.value()).members[0].type.library, "A");
    EXPECT_EQ(rootInfo(b.value()).members[0].type.library, "B");
}

} // namespace
} // namespace tw::serial
