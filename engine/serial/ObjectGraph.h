#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace tw::serial {

// Primitive types the binary object format can carry and this reader and writer support.
// The numbers are the format's own.
enum class PrimitiveType : std::uint8_t {
    Boolean = 1,
    Byte = 2,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

// How a member or an array element is declared; the numbers are the format's own.
enum class MemberKind : std::uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

struct MemberType {
    MemberKind kind = MemberKind::Object;
    PrimitiveType primitive = PrimitiveType::Int32; // Primitive and PrimitiveArray only
    std::string className;                          // SystemClass and Class only
    std::string library;                            // Class only: the library that defines it

    bool operator==(const MemberType&) const = default;

    static MemberType ofPrimitive(PrimitiveType type) {
        return {MemberKind::Primitive, type, {}, {}};
    }
    static MemberType ofString() { return {MemberKind::String, PrimitiveType::Int32, {}, {}}; }
    static MemberType ofSystemClass(std::string name) {
        return {MemberKind::SystemClass, PrimitiveType::Int32, std::move(name), {}};
    }
    static MemberType ofClass(std::string name, std::string library) {
        return {MemberKind::Class, PrimitiveType::Int32, std::move(name), std::move(library)};
    }
};

struct Member {
    std::string name;
    MemberType type;

    bool operator==(const Member&) const = default;
};

// The metadata of a class: shared by every object of that class.
struct ClassInfo {
    std::string name;
    std::string library; // empty for a system class
    std::vector<Member> members;

    bool isSystemClass() const { return library.empty(); }
    bool operator==(const ClassInfo&) const = default;
};

using NodeIndex = std::uint32_t;

// A reference to another object of the same graph.
struct Ref {
    NodeIndex node = 0;
};

struct Null {};

// One member value or array slot. Primitives hold the C++ type of their declared type.
using Value = std::variant<Null, Ref, bool, std::uint8_t, std::int8_t, std::int16_t, std::uint16_t,
                           std::int32_t, std::uint32_t, std::int64_t, std::uint64_t, float, double>;

struct ClassNode {
    std::shared_ptr<const ClassInfo> info;
    std::vector<Value> values; // one per member, in member order
};

// A single-dimension array with lower bound 0 whose slots hold references or nulls.
struct ArrayNode {
    MemberType element;
    std::vector<Value> items;
};

struct StringNode {
    std::string text; // UTF-8
};

using Node = std::variant<ClassNode, ArrayNode, StringNode>;

// An object graph as the binary object format stores it. Objects refer to each other by index,
// so shared and cyclic references need no ownership cycles.
struct Graph {
    std::vector<Node> nodes;
    NodeIndex root = 0;

    NodeIndex add(Node node) {
        nodes.push_back(std::move(node));
        return static_cast<NodeIndex>(nodes.size() - 1);
    }
};

} // namespace tw::serial
