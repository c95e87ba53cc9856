/*
 * Checks the object-graph reader and writer against sample files. One parameterised test parses
 * each named file into a graph and writes it back, expecting identical bytes. The later tests look
 * into the parsed graph itself: they start at the root node, follow Ref values to other nodes, and
 * compare class metadata, member values, list slots and shared objects with known contents. Two
 * helpers do the lookups, one from a Ref to its class node and one from a member name to its
 * position.
 */
#include "NrbfBytes.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tw::serial {
namespace {

using test::readVector;

class NrbfVector : public testing::TestWithParam<const char*> {};

// Ids, metadata reuse, library placement and null runs all have to come out as the platform
// wrote them, shared objects included, for the bytes to match.
TEST_P(NrbfVector, ReadsAndWritesBackByteForByte) {
    const auto bytes = readVector(std::string(GetParam()) + ".Gd");
    // An empty input stops the test here, before a parse error could hide that there was nothing
    // to read.
    ASSERT_FALSE(bytes.empty());
    const auto graph = readNrbf(bytes);
    ASSERT_TRUE(graph.ok()) << graph.error();
    EXPECT_EQ(writeNrbf(graph.value()), bytes);
}

INSTANTIATE_TEST_SUITE_P(Files, NrbfVector,
                         testing::Values("player-first-run", "player-played", "player-null-lists",
                                         "player-empty-lists", "player-exact-capacity",
                                         "player-300-cars", "player-700-envs",
                                         "player-shared-entry", "player-null-entry",
                                         "promo-defaults", "promo-shared-and-odd-strings"),
                         [](const auto& p) {
                             // GoogleTest accepts only letters, digits and underscores in
                             // parameter names, so "player-300-cars" becomes "player_300_cars".
                             std::string name = p.param;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Returns a reference into the graph, so the graph must outlive it. A value that is no Ref, or a
// Ref to something other than a class node, makes std::get throw and fails the test.
const ClassNode& classAt(const Graph& graph, const Value& value) {
    return std::get<ClassNode>(graph.nodes.at(std::get<Ref>(value).node));
}

// Members and values run in parallel, so the index found in the metadata also picks the value in a
// node of that class.
std::size_t memberIndex(const ClassInfo& info, const std::string& name) {
    for (std::size_t i = 0; i < info.members.size(); ++i) {
        if (info.members[i].name == name) {
            return i;
        }
    }
    // ASSERT macros need a void function, so the failure is recorded here and the caller carries
    // on with member 0.
    ADD_FAILURE() << info.name << " has no member " << name;
    return 0;
}

// The reader's view of a list, checked apart from the writer so that the two cannot agree on
// the same mistake.
TEST(NrbfReader, SeesTheFirstRunRecordAsThePlatformWroteIt) {
    const auto graph = readNrbf(readVector("player-first-run.Gd"));
    ASSERT_TRUE(graph.ok()) << graph.error();
    const auto& g = graph.value();
    const auto& root = std::get<ClassNode>(g.nodes.at(g.root));
    EXPECT_EQ(root.info->name, "PlayerDataSerializeable");
    EXPECT_EQ(root.info->library,
              "Tarnwheel, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null");
    // Must be fatal, because the next check indexes member 17, the last of the 18.
    ASSERT_EQ(root.info->members.size(), 18u);
    EXPECT_EQ(root.info->members[17].name, "isNotFirstTime");
    EXPECT_EQ(std::get<std::int32_t>(root.values[0]), 100);
    EXPECT_EQ(std::get<float>(root.values[memberIndex(*root.info, "BestTime")]), 500000.0f);

    const auto& cars = classAt(g, root.values[memberIndex(*root.info, "CarsList")]);
    EXPECT_TRUE(cars.info->isSystemClass());
    EXPECT_EQ(cars.info->members[0].type, MemberType::ofClass("PlayerCar[]", root.info->library));
    EXPECT_EQ(std::get<std::int32_t>(cars.values[1]), 5); // _size
    EXPECT_EQ(std::get<std::int32_t>(cars.values[2]), 5); // _version
    const auto& items = std::get<ArrayNode>(g.nodes.at(std::get<Ref>(cars.values[0]).node));
    // The backing array holds 8 slots while the list counts 5 entries, so slots 0 to 4 hold cars
    // and slots 5 to 7 are null. Spare capacity is part of the graph and has to survive reading.
    ASSERT_EQ(items.items.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(std::holds_alternative<Null>(items.items[i]), i >= 5) << "slot " << i;
    }
    // Every car after the first shares the first one's metadata.
    const auto& first = classAt(g, items.items[0]);
    const auto& fifth = classAt(g, items.items[4]);
    // Compares the metadata pointers, not their contents: two equal but separate copies would
    // fail.
    EXPECT_EQ(first.info, fifth.info);
    EXPECT_EQ(std::get<float>(fifth.values[memberIndex(*fifth.info, "Speed")]), 180.0f);
}

TEST(NrbfReader, KeepsSharedObjectsShared) {
    const auto graph = readNrbf(readVector("promo-shared-and-odd-strings.Gd"));
    ASSERT_TRUE(graph.ok()) << graph.error();
    const auto& g = graph.value();
    const auto& list = classAt(g, std::get<ClassNode>(g.nodes[g.root]).values[0]);
    const auto& items = std::get<ArrayNode>(g.nodes.at(std::get<Ref>(list.values[0]).node));
    const auto link = [&](std::size_t entry) { return classAt(g, items.items[entry]).values[1]; };
    // Sharing shows as equal node indices: both entries must point at one string node, where two
    // nodes with the same text would not do.
    EXPECT_EQ(std::get<Ref>(link(0)).node, std::get<Ref>(link(1)).node);
    // A null link is held in the value itself, while a string is a node reached through a Ref.
    EXPECT_TRUE(std::holds_alternative<Null>(link(2)));
    EXPECT_EQ(std::get<StringNode>(g.nodes[std::get<Ref>(link(3)).node]).text,
              "链接 ünïcödé \"quoted\" \\ slash");
    EXPECT_EQ(std::get<StringNode>(g.nodes[std::get<Ref>(link(4)).node]).text, "");
}

} // namespace
} // namespace tw::serial
