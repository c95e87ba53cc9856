/*
 * Builds small graphs by hand and compares the writer's output with bytes put together record by
 * record. The graphs hold boxes with one integer member, mostly under a root array, and exercise
 * null runs, object numbering and metadata reuse. The last two tests expect an exception for
 * graphs that cannot be written. Nodes refer to each other by their position in the graph, so the
 * order of the add calls matters.
 */
#include "engine/serial/NrbfWriter.h"

#include "NrbfBytes.h"
#include "engine/serial/NrbfReader.h"

#include <gtest/gtest.h>
#include <stdexcept>

namespace tw::serial {
namespace {

using test::Bytes;

// Each call makes separate metadata, so boxes meant to share it must use the result of a single
// call.
std::shared_ptr<const ClassInfo> boxInfo() {
    return std::make_shared<ClassInfo>(
        ClassInfo{"Box", "Lib", {{"n", MemberType::ofPrimitive(PrimitiveType::Int32)}}});
}

// The root array of boxes as the writer must start it, up to its slots.
Bytes arrayStart(std::int32_t length) {
    Bytes b;
    // The array takes id 1 and its library id 2, which is why the first box in these tests gets id
    // 3.
    b.header().library(2).u8(7).i32(1).u8(0).i32(1).i32(length).u8(4).str("Box").i32(2);
    return b;
}

struct NullRun {
    std::size_t length;
    std::vector<std::uint8_t> encoding;
};

// GoogleTest finds this by argument lookup and uses it to describe the parameter in its messages.
void PrintTo(const NullRun& r, std::ostream* os) {
    *os << r.length << " nulls";
}

class NrbfNullRuns : public testing::TestWithParam<NullRun> {};

TEST_P(NrbfNullRuns, AreFoldedIntoTheShortestRecord) {
    Graph graph;
    ArrayNode array{MemberType::ofClass("Box", "Lib"), {}};
    array.items.emplace_back(Ref{1});
    // Keeps the reference in slot 0 and appends the nulls behind it, so the array length is the
    // run plus one.
    array.items.resize(1 + GetParam().length, Null{});
    graph.add(std::move(array));
    // Added second, so it is node 1, the one that slot 0 refers to.
    graph.add(ClassNode{boxInfo(), {std::int32_t{7}}});

    auto expected = arrayStart(static_cast<std::int32_t>(1 + GetParam().length)).ref(3);
    expected.data.insert(expected.data.end(), GetParam().encoding.begin(),
                         GetParam().encoding.end());
    expected.box(3, 7).end();
    const auto bytes = writeNrbf(graph);
    EXPECT_EQ(bytes, expected.data);
    EXPECT_TRUE(readNrbf(bytes).ok());
}

// The cases sit on either side of each change of record: one null has its own record, up to 255
// take a one-byte count, and longer runs a four-byte count, low byte first. 70000 is 0x11170,
// hence 0x70, 0x11, 1, 0.
INSTANTIATE_TEST_SUITE_P(Lengths, NrbfNullRuns,
                         testing::Values(NullRun{1, {10}}, NullRun{2, {13, 2}},
                                         NullRun{255, {13, 255}}, NullRun{256, {14, 0, 1, 0, 0}},
                                         NullRun{70000, {14, 0x70, 0x11, 1, 0}}));

// Meeting a known object again moves the id counter on unless it was the one met last, so the
// next new object skips an id.
TEST(NrbfWriter, NumbersObjectsLikeThePlatform) {
    Graph graph;
    graph.add(
        ArrayNode{MemberType::ofClass("Box", "Lib"), {Ref{1}, Ref{2}, Ref{1}, Ref{1}, Ref{3}}});
    const auto info = boxInfo();
    for (std::int32_t n : {10, 20, 30}) {
        graph.add(ClassNode{info, {n}});
    }
    // The first two boxes get 3 and 4. Meeting box 3 again after 4 uses up 5, meeting it once more
    // straight away uses nothing, and the last box gets 6.
    auto expected = arrayStart(5).ref(3).ref(4).ref(3).ref(3).ref(6);
    expected.box(3, 10);
    expected.u8(1).i32(4).i32(3).i32(20); // a class record pointing at the first box's metadata
    expected.u8(1).i32(6).i32(3).i32(30);
    expected.end();
    EXPECT_EQ(writeNrbf(graph), expected.data);
}

TEST(NrbfWriter, RefusesAValueOfTheWrongType) {
    Graph graph;
    // The member is declared Int32 but the value is a float.
    graph.add(ClassNode{boxInfo(), {1.5f}});
    EXPECT_THROW(writeNrbf(graph), std::invalid_argument);
}

TEST(NrbfWriter, RefusesAReferenceOutsideTheGraph) {
    Graph graph;
    graph.add(ArrayNode{MemberType::ofClass("Box", "Lib"), {Ref{5}}});
    EXPECT_THROW(writeNrbf(graph), std::invalid_argument);
}

} // namespace
} // namespace tw::serial
