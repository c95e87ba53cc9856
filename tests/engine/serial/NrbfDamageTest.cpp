/*
 * Runs the reader over damaged input and checks that it reports an error with a byte offset.
 * Hand-built streams come from start(), holder() and boxArray(), which return unfinished prefixes
 * that each case extends by chaining. Stored files are cut at each shorter length or changed one
 * byte at a time; a changed file may still read, and then has to survive a write and a second
 * read. The last tests check the reader's counting limits and a large cyclic graph. errorOffset()
 * depends on messages starting with "byte " and a number, the form NrbfDamage also checks.
 */
#include "NrbfBytes.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"

#include <gtest/gtest.h>
#include <string>

namespace tw::serial {
namespace {

using test::Bytes;
using test::readVector;

struct DamageCase {
    // Becomes the test's name suffix through the generator below, so it must be unique and made of
    // characters GoogleTest accepts in names: letters, digits and underscores.
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* message; // a part of the expected error
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// DamageCase.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

// The header names object 1 as the root and library 2 is defined, which box() and link() need. A
// case that must fail on a missing or bad library starts from a bare Bytes().header() instead.
Bytes start() {
    Bytes b;
    b.header().library(2);
    return b;
}

// A class "Holder" of library 2 with one member "value" of the given kind and extra type info.
Bytes holder(std::int32_t id, std::uint8_t kind) {
    // Stops after the kind byte: the caller adds the type detail, the library id and the value.
    // BooleanNotZeroOrOne adds u8(1) for the primitive type, i32(2) for the library and u8(2) as
    // the value that is refused. The chain yields a reference into the temporary from start(), so
    // the function must return by value.
    return start().u8(5).i32(id).str("Holder").i32(1).str("value").u8(kind);
}

// An array record of `length` slots of class "Box" in library 2, before its slots.
Bytes boxArray(std::int32_t length) {
    // In order: record type 7, object id 1, shape 0, rank 1, the length, element kind 4 with its
    // class name, and library 2. The array takes id 1 because the header names that id as the
    // root.
    return start().u8(7).i32(1).u8(0).i32(1).i32(length).u8(4).str("Box").i32(2);
}

// Most cases carry a single defect and stop where the reader should give up, so many have no end
// record. String lengths hold seven bits per byte, lowest first: ff ff ff 7f is 268435455, far
// more than the 0 bytes left, while ff ff ff ff 0f fills 32 bits and reads as -1.
std::vector<DamageCase> damageCases() {
    return {
        {"Empty", {}, "the file ends inside the stream header"},
        {"NoHeader", Bytes().u8(5).data, "not a binary object file"},
        {"OtherVersion", Bytes().u8(0).i32(1).i32(-1).i32(2).i32(0).data, "format version 2.0"},
        {"MissingEnd", start().box(1, 3).data, "the file ends inside a record type"},
        {"TrailingGarbage", start().box(1, 3).end().u8(0).data, "1 bytes of trailing data"},
        {"HugeStringLength",
         Bytes().header().u8(12).i32(2).u8(0xff).u8(0xff).u8(0xff).u8(0x7f).data,
         "exceeds the 0 bytes left"},
        {"NegativeStringLength",
         Bytes().header().u8(12).i32(2).u8(0xff).u8(0xff).u8(0xff).u8(0xff).u8(0x0f).data,
         "is negative"},
        {"SixByteLength",
         Bytes().header().u8(12).i32(2).u8(0xff).u8(0xff).u8(0xff).u8(0xff).u8(0xff).u8(1).data,
         "runs past five bytes"},
        {"InvalidUtf8", Bytes().header().u8(12).i32(2).u8(2).u8(0xc0).u8(0x80).data,
         "not valid UTF-8"},
        {"HugeMemberCount", start().u8(5).i32(1).str("Box").i32(0x7fffffff).data,
         "claims 2147483647 members"},
        {"NegativeMemberCount", start().u8(5).i32(1).str("Box").i32(-1).data, "claims -1 members"},
        {"UnknownMemberType", holder(1, 9).data, "member type 9 is unknown"},
        {"UnsupportedPrimitive", holder(1, 0).u8(5).data, "primitive type 5 is not supported"},
        {"LibraryNotYetDefined", Bytes().header().box(1, 3).end().data,
         "library 2 is used before it is defined"},
        {"LibraryTwice", start().library(2).data, "library id 2 is defined twice"},
        {"TooManyLibraries",
         [] {
             Bytes b;
             b.header();
             // Ids 2 to 301 make 300 different libraries, so the limit of 256 is reached without
             // tripping the duplicate id check.
             for (int id = 2; id < 2 + 300; ++id) {
                 b.library(id, "L");
             }
             return b.data;
         }(),
         "more than 256 libraries"},
        {"LibraryWithoutName", Bytes().header().library(2, "").data, "has an empty name"},
        {"ObjectIdZero", start().box(0, 3).end().data, "object id 0 is not valid"},
        {"DuplicateId", start().box(1, 3).box(1, 4).end().data, "object id 1 is defined twice"},
        {"MetadataOfNothing", start().u8(1).i32(1).i32(7).data, "which is no earlier class object"},
        {"MetadataOfAString", start().u8(6).i32(3).str("s").u8(1).i32(1).i32(3).data,
         "which is no earlier class object"},
        {"BooleanNotZeroOrOne", holder(1, 0).u8(1).i32(2).u8(2).data, "holds 2, not 0 or 1"},
        {"DanglingReference", start().link(1).ref(7).end().data,
         "reference to object 7, which is not defined"},
        {"ReferenceToAStringForAClass", start().link(1).ref(3).u8(6).i32(3).str("s").end().data,
         "reference to object 3, a string, where a class is declared"},
        {"InlineStringForAClass", start().link(1).u8(6).i32(3).str("s").end().data,
         "a string where the value of member next is declared as a class"},
        {"ClassRecordWhereAMemberIsExpected", start().link(1).box(3, 1).end().data,
         "a class record where the value of member next is expected"},
        {"NullRunInAClass", start().link(1).u8(13).u8(2).end().data,
         "a null where the value of member next is expected"},
        {"UnknownRecordType", start().u8(0x33).data, "unknown record type 51"},
        {"UnsupportedRecordType", start().u8(16).data, "record type 16 is not supported"},
        {"RootNotDefined", Bytes().header(9).library(2).box(1, 3).end().data,
         "the root object 9 is not defined"},
        {"NegativeArrayLength", boxArray(-1).data, "array length -1 is negative"},
        {"HugeArrayLength", boxArray(0x7fffffff).u8(14).i32(0x7fffffff).end().data,
         "exceeds the limit"},
        {"ArrayOfRankTwo", start().u8(7).i32(1).u8(0).i32(2).data, "of rank 2"},
        {"JaggedArray", start().u8(7).i32(1).u8(1).data, "array shape 1 is not supported"},
        {"ArrayOfPrimitives", start().u8(7).i32(1).u8(0).i32(1).i32(4).u8(0).u8(8).data,
         "arrays of primitives are not supported"},
        {"NullRunPastTheEnd", boxArray(2).u8(13).u8(3).end().data,
         "a run of 3 nulls does not fit the 2 slots left"},
        {"EmptyNullRun", boxArray(2).u8(13).u8(0).end().data, "a run of 0 nulls"},
        {"NegativeNullRun", boxArray(2).u8(14).i32(-5).end().data, "a run of -5 nulls"},
        {"SlotOfAnotherRecordType", boxArray(1).library(3).end().data,
         "a library record where an array slot is expected"},
    };
}

class NrbfDamage : public testing::TestWithParam<DamageCase> {};

TEST_P(NrbfDamage, IsACleanError) {
    const auto result = readNrbf(GetParam().bytes);
    // Must stop the test here, because error() is read below and is meaningful only for a failed
    // result.
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find(GetParam().message), std::string::npos) << result.error();
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    EXPECT_EQ(result.error().rfind("byte ", 0), 0u) << result.error();
}

INSTANTIATE_TEST_SUITE_P(Inputs, NrbfDamage, testing::ValuesIn(damageCases()),
                         [](const auto& p) { return std::string(p.param.name); });

// The well-formed neighbours of the damaged cases above read, so each error is the damage's.
TEST(NrbfDamage, TheUndamagedFormsRead) {
    EXPECT_TRUE(readNrbf(start().box(1, 3).end().data).ok());
    // The reference to object 3 comes before the record that defines it, so forward references
    // have to be accepted.
    EXPECT_TRUE(readNrbf(start().link(1).ref(3).box(3, 4).end().data).ok());
    // A run of 2 nulls and one single null record (10) fill exactly 3 slots.
    EXPECT_TRUE(readNrbf(boxArray(3).u8(13).u8(2).u8(10).end().data).ok());
    // Record 14 carries a 32-bit count, needed here because 300 does not fit the one-byte count of
    // record 13.
    EXPECT_TRUE(readNrbf(boxArray(300).u8(14).i32(300).end().data).ok());
}

std::size_t errorOffset(const std::string& error) {
    // Skips the five characters of "byte " and reads digits up to the first other character, so
    // "byte 12" gives 12. std::stoul throws when no digit follows, which fails the test.
    return std::stoul(error.substr(5));
}

class NrbfTruncation : public testing::TestWithParam<const char*> {};

TEST_P(NrbfTruncation, EveryPrefixIsAnError) {
    const auto bytes = readVector(GetParam());
    ASSERT_FALSE(bytes.empty());
    // Stops one byte short of the whole file, which is the one length that should read.
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        const auto result = readNrbf(std::span(bytes.data(), length));
        ASSERT_FALSE(result.ok()) << "prefix of " << length << " bytes";
        // An offset equal to the length is allowed: it is where reading ran out of bytes.
        EXPECT_LE(errorOffset(result.error()), length) << result.error();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, NrbfTruncation,
                         testing::Values("player-first-run.Gd", "promo-shared-and-odd-strings.Gd"));

struct Flip {
    const char* file;
    // XORed into one byte at a time: 0xff inverts the whole byte, 0x01 changes its lowest bit and
    // 0x80 its highest.
    std::uint8_t mask;
};

// The mask is widened to int because a stream would print a std::uint8_t as a character.
void PrintTo(const Flip& f, std::ostream* os) {
    *os << f.file << " ^ " << int{f.mask};
}

class NrbfFlip : public testing::TestWithParam<Flip> {};

// A flipped byte may leave a readable file (a changed number, a changed letter); whatever
// reads must then write and read again, and whatever does not is an error within the file.
TEST_P(NrbfFlip, EveryFlippedByteReadsOrFailsCleanly) {
    const auto original = readVector(GetParam().file);
    ASSERT_FALSE(original.empty());
    for (std::size_t at = 0; at < original.size(); ++at) {
        // Starts from a fresh copy at each position, so the damage never adds up.
        auto bytes = original;
        bytes[at] ^= GetParam().mask;
        const auto result = readNrbf(bytes);
        if (result.ok()) {
            // A graph the reader accepted must also be one the writer can express, even when the
            // flip changed a name, a number or a reference.
            const auto again = readNrbf(writeNrbf(result.value()));
            EXPECT_TRUE(again.ok()) << "flip at " << at << ": " << again.error();
        } else {
            EXPECT_LE(errorOffset(result.error()), bytes.size()) << result.error();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Masks, NrbfFlip,
                         testing::Values(Flip{"promo-defaults.Gd", 0xff},
                                         Flip{"promo-defaults.Gd", 0x01},
                                         Flip{"promo-defaults.Gd", 0x80},
                                         Flip{"player-null-entry.Gd", 0xff}));

// Graphs are walked without recursion: a long chain and a cycle cost no stack.
// Many small records take far more memory than file: the reader counts them, whatever the size.
TEST(NrbfLimits, ObjectsAndMemberValuesAreCountedOverTheFile) {
    // Object 1 carries the class description and the later objects borrow it, so boxes(n) holds n
    // objects and n member values. Nothing refers to the later ones, yet they count towards the
    // limits.
    const auto boxes = [](std::int32_t count) {
        Bytes b = start().box(1, 0);
        for (std::int32_t id = 2; id <= count; ++id) {
            // Record type 1, the new id, the id of the object whose class it shares, then the
            // value: 13 bytes each, so 131073 boxes take about 1.7 million bytes.
            b.u8(1).i32(id).i32(1).i32(id); // another Box like object 1
        }
        return b.end().data;
    };
    // Four objects under a limit of four must pass; the fifth, below, is the first one too many.
    EXPECT_TRUE(readNrbf(boxes(4), ReadLimits{.maxObjects = 4}).ok());
    const auto objects = readNrbf(boxes(5), ReadLimits{.maxObjects = 4});
    ASSERT_FALSE(objects.ok());
    EXPECT_NE(objects.error().find("more than 4 objects in a file"), std::string::npos)
        << objects.error();
    // Sets just the other limit, so the same five boxes now fail on their five member values.
    const auto values = readNrbf(boxes(5), ReadLimits{.maxMemberValues = 4});
    ASSERT_FALSE(values.ok());
    EXPECT_NE(values.error().find("more than 4 member values in a file"), std::string::npos)
        << values.error();
    // The default bounds a file of a megabyte or two of such records.
    const auto many = readNrbf(boxes((1 << 17) + 1));
    ASSERT_FALSE(many.ok());
    EXPECT_NE(many.error().find("more than 131072 objects"), std::string::npos) << many.error();
}

TEST(NrbfGraphShape, LongChainsAndCyclesNeedNoStack) {
    Graph graph;
    // One description is shared by the whole chain, so the 100000 nodes differ only in their
    // reference.
    auto info = std::make_shared<ClassInfo>(ClassInfo{
        "Chain", "Lib", {{"next", MemberType{MemberKind::Object, PrimitiveType::Int32, {}, {}}}}});
    constexpr NodeIndex kLength = 100000;
    // Links are node indexes, so a node can name the next one before it is added. Node 99999 gets
    // (99999 + 1) % 100000 = 0, which closes the ring.
    for (NodeIndex i = 0; i < kLength; ++i) {
        // The last link points back to the first.
        graph.add(ClassNode{info, {Ref{(i + 1) % kLength}}});
    }
    const auto bytes = writeNrbf(graph);
    const auto result = readNrbf(bytes);
    ASSERT_TRUE(result.ok()) << result.error();
    const auto& back = result.value();
    ASSERT_EQ(back.nodes.size(), kLength);
    // Starts from the root that was read back, so the check does not depend on how the reader
    // numbers the nodes.
    NodeIndex at = back.root;
    for (NodeIndex i = 0; i < kLength; ++i) {
        at = std::get<Ref>(std::get<ClassNode>(back.nodes[at]).values[0]).node;
    }
    // In a ring of kLength nodes, kLength steps lead back to the start; a link lost or misdirected
    // on the way would normally end elsewhere.
    EXPECT_EQ(at, back.root);
}

} // namespace
} // namespace tw::serial
