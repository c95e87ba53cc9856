/*
 * Takes a known-good first-run save, damages one thing in it per case, and checks the exact error
 * text the decoder returns. A case reads the stored bytes into an object graph, edits nodes or
 * their metadata through the helper struct, then writes the graph out again and decodes it. The
 * damage therefore arrives as a rewritten stream and exercises the record checks, not just the
 * byte reader. Two further tests take the same route with hostile names and harmless differences,
 * and the last one inverts raw bytes directly.
 */
#include "core/RecordCodec.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "tests/core/VectorFiles.h"

#include <functional>
#include <gtest/gtest.h>

namespace tw {
namespace {

using namespace serial;
using test::vectorBytes;

// Finding one's way through the first-run graph by member names.
struct FirstRun {
    // Read afresh for each instance, so damage done in one case cannot carry over into the next.
    Graph graph = readNrbf(vectorBytes("player-first-run")).value();

    // Throws when the index is out of range or the node is not a class object, so a case that goes
    // astray stops there instead of editing the wrong thing.
    ClassNode& at(NodeIndex index) { return std::get<ClassNode>(graph.nodes.at(index)); }
    ClassNode& root() { return at(graph.root); }

    // The index returned serves both info->members and values, which run in parallel. An unknown
    // name throws, so a misspelt member in a case cannot pass unnoticed.
    static std::size_t member(const ClassNode& node, const std::string& name) {
        for (std::size_t i = 0; i < node.info->members.size(); ++i) {
            if (node.info->members[i].name == name) {
                return i;
            }
        }
        throw std::out_of_range(name);
    }
    // The member must hold a reference; std::get throws if it holds a null or a plain value.
    NodeIndex follow(NodeIndex from, const std::string& name) {
        return std::get<Ref>(at(from).values[member(at(from), name)]).node;
    }
    NodeIndex cars() { return follow(graph.root, "CarsList"); }
    NodeIndex environments() { return follow(graph.root, "envioronmentList"); }
    // This is the list's whole backing array, which can be longer than the number of entries in
    // use: the cars array has 8 slots whatever _size says.
    ArrayNode& items(NodeIndex list) {
        return std::get<ArrayNode>(graph.nodes.at(follow(list, "_items")));
    }
    NodeIndex firstCar() { return std::get<Ref>(items(cars()).items[0]).node; }

    // Gives the node metadata of its own to change.
    ClassInfo& ownInfo(ClassNode& node) {
        // Other nodes may point to the same metadata, so it is copied before it is changed. The
        // reference stays valid after the move because node.info then owns the copied object.
        auto copy = std::make_shared<ClassInfo>(*node.info);
        ClassInfo& info = *copy;
        node.info = std::move(copy);
        return info;
    }
    // Declaration and value change together, so the written graph is consistent in itself and only
    // disagrees with what the record expects.
    void retype(ClassNode& node, const std::string& name, MemberType type, Value value) {
        const std::size_t i = member(node, name);
        ownInfo(node).members[i].type = std::move(type);
        node.values[i] = value;
    }
    void remove(ClassNode& node, const std::string& name) {
        const std::size_t i = member(node, name);
        auto& members = ownInfo(node).members;
        // Both vectors lose the same index; erasing from one alone would pair every later member
        // with its neighbour's value.
        members.erase(members.begin() + static_cast<std::ptrdiff_t>(i));
        node.values.erase(node.values.begin() + static_cast<std::ptrdiff_t>(i));
    }
};

struct GraphDamage {
    const char* name;
    std::function<void(FirstRun&)> damage;
    std::string message; // the whole expected error
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in place of the raw
// bytes of the struct.
void PrintTo(const GraphDamage& c, std::ostream* os) {
    *os << c.name;
}

const std::string kEnvironmentList =
    "System.Collections.Generic.List`1[[PlayerEnvironment, " + std::string(kGameLibrary) + "]]";

// In the list cases values[0] is _items and values[1] is _size. The size cases sit just outside
// the valid range on either side: 9 is one more than the 8 slots, and -1 is one less than an empty
// list.
std::vector<GraphDamage> graphDamages() {
    return {
        {"MissingMember", [](FirstRun& f) { f.remove(f.root(), "Rank"); },
         "Rank: class PlayerDataSerializeable has no member of this name"},
        {"FloatDeclaredAsInt",
         [](FirstRun& f) {
             f.retype(f.root(), "BestTime", MemberType::ofPrimitive(PrimitiveType::Int32),
                      std::int32_t{5});
         },
         "BestTime: declared as Int32, expected Single"},
        {"BooleanDeclaredAsInt",
         [](FirstRun& f) {
             f.retype(f.root(), "isSoundOn", MemberType::ofPrimitive(PrimitiveType::Int32),
                      std::int32_t{1});
         },
         "isSoundOn: declared as Int32, expected Boolean"},
        {"ListOfAnotherElement",
         [](FirstRun& f) {
             // The value really is an environment list, matching the new declaration, so the error
             // comes from the declared type.
             f.retype(f.root(), "CarsList", MemberType::ofSystemClass(kEnvironmentList),
                      Ref{f.environments()});
         },
         "CarsList: declared as system class " + kEnvironmentList +
             ", expected a list of PlayerCar"},
        {"ListsSwapped",
         [](FirstRun& f) {
             // Here the declaration still promises a list of PlayerCar and only the reference
             // changes, so the error has to come from the class of the object it leads to.
             f.root().values[f.member(f.root(), "CarsList")] = Ref{f.environments()};
         },
         "CarsList: an object of class " + kEnvironmentList +
             " where a list of PlayerCar is expected"},
        {"SizePastTheItemArray", [](FirstRun& f) { f.at(f.cars()).values[1] = std::int32_t{9}; },
         "CarsList._size: 9 entries do not fit an item array of 8"},
        {"NegativeSize", [](FirstRun& f) { f.at(f.cars()).values[1] = std::int32_t{-1}; },
         "CarsList._size: -1 entries do not fit an item array of 8"},
        {"NoItemArray", [](FirstRun& f) { f.at(f.cars()).values[0] = Null{}; },
         "CarsList._items: the list has no item array"},
        {"ItemArrayOfAnotherElement",
         [](FirstRun& f) { f.at(f.cars()).values[0] = Ref{f.follow(f.environments(), "_items")}; },
         "CarsList._items: not an array of PlayerCar"},
        {"EntryOfAnotherClass",
         [](FirstRun& f) { f.items(f.cars()).items[0] = f.items(f.environments()).items[0]; },
         "CarsList[0]: an object of class PlayerEnvironment where class PlayerCar is expected"},
        {"EntryIsItsOwnList", [](FirstRun& f) { f.items(f.cars()).items[0] = Ref{f.cars()}; },
         "CarsList[0]: an object of class System.Collections.Generic.List`1[[PlayerCar, " +
             std::string(kGameLibrary) + "]] where class PlayerCar is expected"},
        {"EntryMissingAField", [](FirstRun& f) { f.remove(f.at(f.firstCar()), "N2O"); },
         "CarsList[0].N2O: class PlayerCar has no member of this name"},
        {"RootIsAList", [](FirstRun& f) { f.graph.root = f.cars(); },
         "the root object is of class System.Collections.Generic.List`1[[PlayerCar, " +
             std::string(kGameLibrary) + "]], expected PlayerDataSerializeable"},
    };
}

class RecordDamage : public testing::TestWithParam<GraphDamage> {};

TEST_P(RecordDamage, IsAnErrorThatSaysWhere) {
    FirstRun file;
    GetParam().damage(file);
    const auto record = decodePlayerData(writeNrbf(file.graph));
    ASSERT_FALSE(record.ok());
    // The comparison is for the whole text, so the path in front, such as CarsList[0].N2O, is
    // checked along with the reason.
    EXPECT_EQ(record.error(), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(Graphs, RecordDamage, testing::ValuesIn(graphDamages()),
                         [](const auto& p) { return std::string(p.param.name); });

// A damaged file's class name reaches the message with its control characters spelled out, so it
// can neither break the one-line message nor drive the terminal.
TEST(RecordCodec, ControlCharactersFromTheFileAreEscapedInMessages) {
    FirstRun file;
    // A root of an unexpected class has its name quoted in the error, which is how these bytes get
    // into a message.
    file.ownInfo(file.root()).name = "Evil\x1b[2J\nName";
    const auto record = decodePlayerData(writeNrbf(file.graph));
    ASSERT_FALSE(record.ok());
    // The doubled backslashes stand for visible text: the escape byte becomes the four characters
    // \x1b and the newline becomes \x0a. The check below then makes sure neither raw byte is left.
    EXPECT_NE(record.error().find("Evil\\x1b[2J\\x0aName"), std::string::npos) << record.error();
    EXPECT_EQ(record.error().find_first_of("\x1b\n"), std::string::npos);
}

// The record is found by class and member names; where its code library lives, in what order
// the members come and what else a class carries do not matter.
TEST(RecordCodec, AcceptsAnyLibraryMemberOrderAndExtraMembers) {
    FirstRun file;
    const std::string elsewhere =
        "Elsewhere, Version=2.0.0.0, Culture=neutral, PublicKeyToken=null";
    // A generic list's class name contains the library of its element class inside the brackets,
    // so the library has to be replaced within the text too. Names without it come back unchanged.
    const auto move = [&](std::string text) {
        const auto at = text.find(kGameLibrary);
        return at == std::string::npos ? text : text.replace(at, kGameLibrary.size(), elsewhere);
    };
    for (Node& node : file.graph.nodes) {
        if (auto* object = std::get_if<ClassNode>(&node)) {
            auto info = std::make_shared<ClassInfo>(*object->info);
            info->name = move(info->name);
            // System classes carry no library of their own, so only the other classes get the new
            // one.
            info->library = info->isSystemClass() ? "" : elsewhere;
            for (Member& member : info->members) {
                member.type.className = move(member.type.className);
                if (!member.type.library.empty()) {
                    member.type.library = elsewhere;
                }
            }
            object->info = std::move(info);
        } else if (auto* array = std::get_if<ArrayNode>(&node)) {
            array->element.library = elsewhere;
        }
    }
    ClassNode& root = file.root();
    auto& members = file.ownInfo(root).members;
    // Metadata and values are swapped alike, so each value stays with its name and only the order
    // differs.
    std::swap(members[0], members[1]);
    std::swap(root.values[0], root.values[1]);
    members.push_back({"addedLater", MemberType::ofPrimitive(PrimitiveType::Int32)});
    root.values.emplace_back(std::int32_t{77});

    const auto moved = decodePlayerData(writeNrbf(file.graph));
    ASSERT_TRUE(moved.ok()) << moved.error();
    const auto original = decodePlayerData(vectorBytes("player-first-run"));
    ASSERT_TRUE(original.ok()) << original.error();
    EXPECT_EQ(moved.value(), original.value());
}

// Whatever a flipped byte leaves readable is a record that writes and reads again.
TEST(RecordCodec, EveryFlippedByteReadsOrFailsCleanly) {
    const auto original = vectorBytes("player-first-run");
    for (std::size_t at = 0; at < original.size(); ++at) {
        // Starts from the intact bytes each time, so exactly one byte is wrong. The XOR inverts
        // all eight bits, turning 0x01 into 0xfe for example.
        auto bytes = original;
        bytes[at] ^= 0xff;
        const auto record = decodePlayerData(bytes);
        if (record.ok()) {
            // A flip may land in a plain value and still give a readable record. Such a record
            // must survive encoding and decoding unchanged.
            const auto again = decodePlayerData(encodeRecord(record.value()));
            ASSERT_TRUE(again.ok()) << "flip at " << at << ": " << again.error();
            EXPECT_EQ(again.value(), record.value()) << "flip at " << at;
        } else {
            EXPECT_FALSE(record.error().empty());
        }
    }
}

} // namespace
} // namespace tw
