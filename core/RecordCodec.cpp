/*
 * Translates the save records to and from the NRBF object graph that the serial library writes and
 * reads as bytes. The field list in Record<T> drives both directions: it gives the class
 * description, the order in which the Encoder collects values, and the names the Decoder looks up.
 * Encoding turns each record, list, item array and string into a node that others point to by
 * index. Decoding follows those references from the root and checks class names, declared types
 * and held values on the way. A mismatch is thrown inside the Decoder with the path to the value,
 * and the decode functions turn it into an error result.
 */
#include "core/RecordCodec.h"

#include "core/RecordFields.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "engine/serial/Utf8.h"

#include <memory>
#include <string>

namespace tw {

namespace {

using serial::ArrayNode;
using serial::ClassInfo;
using serial::ClassNode;
using serial::Graph;
using serial::Member;
using serial::MemberKind;
using serial::MemberType;
using serial::NodeIndex;
using serial::Null;
using serial::PrimitiveType;
using serial::Ref;
using serial::Value;

constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";

// The element's class and library are part of the list's own name, giving prefix, class name, ",
// ", library and "]]".
template <class T> std::string listClassName() {
    return std::string(kListPrefix) + std::string(Record<T>::className) + ", " +
           std::string(kGameLibrary) + "]]";
}

// Whether `name` is the platform list of `T` under any library.
template <class T> bool isListOf(std::string_view name) {
    const std::string_view element = Record<T>::className;
    if (!name.starts_with(kListPrefix)) {
        return false;
    }
    name.remove_prefix(kListPrefix.size());
    // Requiring ", " straight after the element name stops a longer class name with the same
    // beginning from matching: for an element Car, "Car, Lib]]" passes and "CarPart, Lib]]" does
    // not.
    return name.starts_with(element) && name.substr(element.size()).starts_with(", ") &&
           name.ends_with("]]");
}

// These overloads choose by the field's static type and ignore its value, so a default-made sample
// or a not yet filled output serves equally well.
MemberType typeOf(const std::int32_t&) {
    return MemberType::ofPrimitive(PrimitiveType::Int32);
}
MemberType typeOf(const float&) {
    return MemberType::ofPrimitive(PrimitiveType::Single);
}
MemberType typeOf(const bool&) {
    return MemberType::ofPrimitive(PrimitiveType::Boolean);
}
MemberType typeOf(const std::optional<std::string>&) {
    return MemberType::ofString();
}
template <class T> MemberType typeOf(const std::optional<serial::List<T>>&) {
    return MemberType::ofSystemClass(listClassName<T>());
}

// Built once for each T on first use and shared by every node of that class. The members come in
// the order of Record<T>::fields, and the Encoder relies on this because it lists the values in
// the same order without names.
template <class T> const std::shared_ptr<const ClassInfo>& classInfo() {
    static const std::shared_ptr<const ClassInfo> info = [] {
        auto built = std::make_shared<ClassInfo>();
        built->name = Record<T>::className;
        built->library = kGameLibrary;
        const T sample{};
        Record<T>::fields(sample, [&](std::string_view name, const auto& field) {
            built->members.push_back({std::string(name), typeOf(field)});
        });
        return built;
    }();
    return info;
}

template <class T> const MemberType& elementType() {
    static const MemberType type =
        MemberType::ofClass(std::string(Record<T>::className), std::string(kGameLibrary));
    return type;
}

// The order _items, _size, _version must match the values the Encoder assigns to a list node; the
// Decoder also tries these positions first.
template <class T> const std::shared_ptr<const ClassInfo>& listInfo() {
    static const std::shared_ptr<const ClassInfo> info = [] {
        auto built = std::make_shared<ClassInfo>();
        built->name = listClassName<T>();
        built->members = {
            {"_items", MemberType::ofClass(std::string(Record<T>::className) + "[]",
                                           std::string(kGameLibrary))},
            {"_size", MemberType::ofPrimitive(PrimitiveType::Int32)},
            {"_version", MemberType::ofPrimitive(PrimitiveType::Int32)},
        };
        return built;
    }();
    return info;
}

// Meant for one record: encode moves the finished graph out, so each call to encodeRecord makes a
// new Encoder.
class Encoder {
public:
    template <class T> Graph encode(const T& record) {
        // This is only a capacity hint. A record with five vehicles and three environments needs
        // 13 nodes: the root, two lists, two item arrays and eight entries.
        graph_.nodes.reserve(16);
        graph_.root = add(record);
        return std::move(graph_);
    }

private:
    template <class T> NodeIndex add(const T& record) {
        const auto& info = classInfo<T>();
        // The node is added empty before its fields are visited, so a record takes a lower index
        // than the strings, lists and records it refers to.
        const NodeIndex index = graph_.add(ClassNode{info, {}});
        std::vector<Value> values;
        values.reserve(info->members.size());
        Record<T>::fields(
            record, [&](std::string_view, const auto& field) { values.push_back(value(field)); });
        // The node is looked up again by index because adding the children may have grown
        // graph_.nodes and moved its elements; a reference taken earlier could dangle.
        std::get<ClassNode>(graph_.nodes[index]).values = std::move(values);
        return index;
    }

    static Value value(std::int32_t v) { return v; }
    static Value value(float v) { return v; }
    static Value value(bool v) { return v; }
    // An absent text becomes Null and an empty one becomes a string node, so the two stay distinct
    // in the file.
    Value value(const std::optional<std::string>& text) {
        if (!text) {
            return Null{};
        }
        return Ref{graph_.add(serial::StringNode{*text})};
    }

    // A list becomes two nodes, a class node with the three list members and the array it points
    // to. The entries are added between them, and the class node gets its values last, once the
    // array's index is known.
    template <class T> Value value(const std::optional<serial::List<T>>& list) {
        if (!list) {
            return Null{};
        }
        const NodeIndex index = graph_.add(ClassNode{listInfo<T>(), {}});
        ArrayNode array{elementType<T>(), {}};
        array.items.reserve(static_cast<std::size_t>(list->capacity()));
        for (const auto& entry : *list) {
            // An absent entry is written as Null in its place, so the entries after it keep their
            // numbers.
            array.items.push_back(entry ? Value(Ref{add(*entry)}) : Value(Null{}));
        }
        // The array is as long as the list's capacity, not its size: five entries with a capacity
        // of 8 give five items and three Nulls. The _size member tells a reader where the real
        // entries end.
        array.items.resize(static_cast<std::size_t>(list->capacity()), Null{});
        const NodeIndex items = graph_.add(std::move(array));
        std::get<ClassNode>(graph_.nodes[index]).values = {
            Ref{items}, static_cast<std::int32_t>(list->size()), list->version()};
        return Ref{index};
    }

    Graph graph_;
};

// Thrown by fail and caught in the decode functions, which is why the Decoder must run inside
// their try blocks.
struct DecodeError {
    std::string message;
};

// Where in the record a value sits, spelled out only when something is wrong there.
struct Path {
    // Points to a Path in a caller's stack frame, so a Path must not be kept after the call it was
    // made for. Following the pointers costs nothing until an error needs the text.
    const Path* parent = nullptr;
    std::string_view field;
    std::size_t index = 0;
    bool indexed = false;

    // The parent is spelled first, then the field, then the index. A Speed field in the third
    // entry of CarsList gives "CarsList[2].Speed", since the index counts from 0; the root's empty
    // Path adds nothing, not even a dot.
    std::string spell() const {
        std::string text = parent ? parent->spell() : std::string();
        if (!field.empty()) {
            text += (text.empty() ? "" : ".") + std::string(field);
        }
        if (indexed) {
            text += "[" + std::to_string(index) + "]";
        }
        return text;
    }
};

[[noreturn]] void fail(const Path& at, const std::string& message) {
    const std::string where = at.spell();
    // The message can contain class names taken from the file, so control characters are escaped
    // over the whole text.
    throw DecodeError{serial::escapeControls(where.empty() ? message : where + ": " + message)};
}

std::string typeName(const MemberType& type) {
    switch (type.kind) {
    case MemberKind::Primitive:
        switch (type.primitive) {
        case PrimitiveType::Boolean:
            return "Boolean";
        case PrimitiveType::Int32:
            return "Int32";
        case PrimitiveType::Single:
            return "Single";
        default:
            return "primitive type " + std::to_string(static_cast<int>(type.primitive));
        }
    case MemberKind::String:
        return "String";
    case MemberKind::Object:
        return "Object";
    case MemberKind::SystemClass:
        return "system class " + type.className;
    case MemberKind::Class:
        return "class " + type.className;
    case MemberKind::ObjectArray:
        return "Object[]";
    case MemberKind::StringArray:
        return "String[]";
    case MemberKind::PrimitiveArray:
        return "primitive array";
    }
    return "unknown type";
}

const char* nodeKind(const serial::Node& node) {
    if (std::holds_alternative<serial::StringNode>(node)) {
        return "a string";
    }
    return std::holds_alternative<ArrayNode>(node) ? "an array" : "an object";
}

// Holds only a reference to the graph, which must outlive the Decoder. The values are copied into
// the record, so the record does not depend on the graph afterwards.
class Decoder {
public:
    explicit Decoder(const Graph& graph) : graph_(graph) {}

    // Fills the fields of out from one class node. A member the record does not declare is
    // ignored, while a declared one that the node lacks is an error.
    template <class T> void record(NodeIndex index, T& out, const Path& at) {
        const ClassNode& node = classNode(index, Record<T>::className, at);
        const ClassInfo& info = *node.info;
        // Metadata seen to hold exactly the declared members in declared order needs no more
        // looking up by name; the reader shares one description across files.
        thread_local std::shared_ptr<const ClassInfo> inOrder;
        if (node.info == inOrder) {
            std::size_t i = 0;
            Record<T>::fields(out, [&](std::string_view name, auto& field) {
                // Only the search by name is skipped here; read still checks the declared type and
                // the held value.
                read(info.members[i].type, node.values[i], field, Path{&at, name});
                ++i;
            });
            return;
        }
        // Hint is the position expected for the next field. With members A, X, B and fields A, B,
        // the second field is found at 2 instead of 1, so ordered turns false and the description
        // is not remembered.
        std::size_t hint = 0;
        bool ordered = true;
        Record<T>::fields(out, [&](std::string_view name, auto& field) {
            const Path fieldAt{&at, name};
            const std::size_t i = memberIndex(info, name, hint, fieldAt);
            ordered = ordered && i == hint;
            hint = i + 1;
            read(info.members[i].type, node.values[i], field, fieldAt);
        });
        // The size check catches surplus members at the end, which leave ordered true: fields A, B
        // against members A, B, X end with hint 2 and three members.
        if (ordered && hint == info.members.size()) {
            inOrder = node.info;
        }
    }

    // Only the class name is compared; the library recorded with it plays no part.
    const ClassNode& classNode(NodeIndex index, std::string_view className, const Path& at) const {
        const auto* node = std::get_if<ClassNode>(&graph_.nodes.at(index));
        if (node == nullptr) {
            fail(at, std::string(nodeKind(graph_.nodes[index])) + " where class " +
                         std::string(className) + " is expected");
        }
        if (node->info->name != className) {
            fail(at, "an object of class " + node->info->name + " where class " +
                         std::string(className) + " is expected");
        }
        return *node;
    }

private:
    // Members are found by name, as the platform does; in a file it wrote they come in
    // declared order, so the next one is tried first.
    static std::size_t memberIndex(const ClassInfo& info, std::string_view name, std::size_t hint,
                                   const Path& at) {
        // A wrong hint costs no more than the scan below, and a hint past the last member is
        // allowed.
        if (hint < info.members.size() && info.members[hint].name == name) {
            return hint;
        }
        for (std::size_t i = 0; i < info.members.size(); ++i) {
            if (info.members[i].name == name) {
                return i;
            }
        }
        fail(at, "class " + info.name + " has no member of this name");
    }

    static void expect(const MemberType& declared, const MemberType& wanted, const Path& at) {
        if (declared != wanted) {
            fail(at, "declared as " + typeName(declared) + ", expected " + typeName(wanted));
        }
    }

    template <class P>
    static void readPrimitive(const MemberType& declared, const Value& value, P& out,
                              const Path& at) {
        // One static per P is enough, since the wanted type depends on the type of out alone.
        static const MemberType wanted = typeOf(out);
        // Kind and primitive are compared directly, and expect is called just to report a
        // difference.
        if (declared.kind != MemberKind::Primitive || declared.primitive != wanted.primitive) {
            expect(declared, wanted, at);
        }
        // The declaration and the value are checked separately, and no conversion takes place: an
        // Int32 is not accepted for a float field.
        const P* held = std::get_if<P>(&value);
        if (held == nullptr) {
            fail(at, "holds a value of another type than declared");
        }
        out = *held;
    }

    void read(const MemberType& d, const Value& v, std::int32_t& out, const Path& at) {
        readPrimitive(d, v, out, at);
    }
    void read(const MemberType& d, const Value& v, float& out, const Path& at) {
        readPrimitive(d, v, out, at);
    }
    void read(const MemberType& d, const Value& v, bool& out, const Path& at) {
        readPrimitive(d, v, out, at);
    }

    void read(const MemberType& declared, const Value& value, std::optional<std::string>& out,
              const Path& at) {
        expect(declared, MemberType::ofString(), at);
        // Cleared first, so a Null in the file leaves the field empty whatever it held before.
        out.reset();
        if (const auto* ref = reference(value, at)) {
            const auto* text = std::get_if<serial::StringNode>(&graph_.nodes.at(ref->node));
            if (text == nullptr) {
                fail(at, std::string(nodeKind(graph_.nodes[ref->node])) +
                             " where a string is expected");
            }
            out = text->text;
        }
    }

    template <class T>
    void read(const MemberType& declared, const Value& value, std::optional<serial::List<T>>& out,
              const Path& at) {
        // The library inside the list's name is left open, so expect, which wants an exact match,
        // cannot be used here.
        if (declared.kind != MemberKind::SystemClass || !isListOf<T>(declared.className)) {
            fail(at, "declared as " + typeName(declared) + ", expected a list of " +
                         std::string(Record<T>::className));
        }
        out.reset();
        if (const auto* ref = reference(value, at)) {
            out = list<T>(ref->node, at);
        }
    }

    // Separates the two cases without a reference: Null is a valid absence and gives nullptr,
    // while a primitive value is an error.
    static const Ref* reference(const Value& value, const Path& at) {
        if (std::holds_alternative<Null>(value)) {
            return nullptr;
        }
        const auto* ref = std::get_if<Ref>(&value);
        if (ref == nullptr) {
            fail(at, "holds a primitive where an object is declared");
        }
        return ref;
    }

    // Rebuilds a list from its class node and item array. The members are checked before the array
    // is touched, and entries are decoded only after _size is known to fit.
    template <class T> serial::List<T> list(NodeIndex index, const Path& at) {
        const auto* node = std::get_if<ClassNode>(&graph_.nodes.at(index));
        if (node == nullptr || !isListOf<T>(node->info->name)) {
            fail(at, (node ? "an object of class " + node->info->name
                           : std::string(nodeKind(graph_.nodes[index]))) +
                         " where a list of " + std::string(Record<T>::className) + " is expected");
        }
        const ClassInfo& info = *node->info;
        const Path itemsAt{&at, "_items"};
        const std::size_t itemsIndex = memberIndex(info, "_items", 0, itemsAt);
        const MemberType& itemsType = info.members[itemsIndex].type;
        if (itemsType.kind != MemberKind::Class ||
            itemsType.className != std::string(Record<T>::className) + "[]") {
            fail(itemsAt, "declared as " + typeName(itemsType) + ", expected class " +
                              std::string(Record<T>::className) + "[]");
        }
        std::int32_t size = 0;
        std::int32_t version = 0;
        const Path sizeAt{&at, "_size"};
        const Path versionAt{&at, "_version"};
        read(info.members[memberIndex(info, "_size", 1, sizeAt)].type,
             node->values[memberIndex(info, "_size", 1, sizeAt)], size, sizeAt);
        read(info.members[memberIndex(info, "_version", 2, versionAt)].type,
             node->values[memberIndex(info, "_version", 2, versionAt)], version, versionAt);

        const Ref* itemsRef = reference(node->values[itemsIndex], itemsAt);
        // A list field may itself be Null, but a list that is present must have its array, even
        // with no entries.
        if (itemsRef == nullptr) {
            fail(itemsAt, "the list has no item array");
        }
        const auto* items = std::get_if<ArrayNode>(&graph_.nodes.at(itemsRef->node));
        if (items == nullptr || items->element.kind != MemberKind::Class ||
            items->element.className != Record<T>::className) {
            fail(itemsAt, "not an array of " + std::string(Record<T>::className));
        }
        // The sign is tested first because a negative size would become a huge number in the cast.
        // With an array of 8, sizes 0 to 8 pass and 9 fails, so the loop below stays within the
        // items.
        if (size < 0 || static_cast<std::size_t>(size) > items->items.size()) {
            fail(sizeAt, std::to_string(size) + " entries do not fit an item array of " +
                             std::to_string(items->items.size()));
        }
        // Sized once up front, so the references that emplace returns stay valid while the nested
        // records are filled.
        std::vector<std::optional<T>> entries(static_cast<std::size_t>(size));
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Path entryAt{&at, {}, i, true};
            // A Null item leaves its entry empty instead of being dropped, which keeps the
            // numbering. Items past size are not looked at.
            if (const Ref* entry = reference(items->items[i], entryAt)) {
                record(entry->node, entries[i].emplace(), entryAt);
            }
        }
        // The array's length becomes the capacity again, so encoding the list later pads it to the
        // same length.
        return serial::List<T>::restored(std::move(entries),
                                         static_cast<std::int32_t>(items->items.size()), version);
    }

    const Graph& graph_;
};

// The root's class in words, for the error that it is not the one expected.
std::string describeRoot(const Graph& graph) {
    const auto* root = std::get_if<ClassNode>(&graph.nodes[graph.root]);
    return root ? "of class " + serial::escapeControls(root->info->name)
                : std::string(nodeKind(graph.nodes[graph.root]));
}

bool rootIs(const Graph& graph, std::string_view className) {
    const auto* root = std::get_if<ClassNode>(&graph.nodes[graph.root]);
    return root != nullptr && root->info->name == className;
}

// Both failures, unreadable bytes and a graph that does not fit, come back as an error result, and
// a partly filled record is not handed out.
template <class T> serial::Result<T> decodeAs(std::span<const std::uint8_t> bytes) {
    auto graph = serial::readNrbf(bytes);
    if (!graph) {
        return serial::Error{graph.error()};
    }
    // Checked before decoding so that the message can name the class found at the root.
    if (!rootIs(graph.value(), Record<T>::className)) {
        return serial::Error{"the root object is " + describeRoot(graph.value()) + ", expected " +
                             std::string(Record<T>::className)};
    }
    try {
        T record;
        Decoder(graph.value()).record(graph->root, record, Path{});
        return record;
    } catch (const DecodeError& e) {
        return serial::Error{e.message};
    }
}

} // namespace

std::vector<std::uint8_t> encodeRecord(const PlayerDataSerializeable& record) {
    return serial::writeNrbf(Encoder().encode(record));
}

std::vector<std::uint8_t> encodeRecord(const PromoDataSrialized& record) {
    return serial::writeNrbf(Encoder().encode(record));
}

std::vector<std::uint8_t> encodeRecord(const SaveRecord& record) {
    // The overload is chosen by the type the variant holds, so the bytes are the same as from
    // encoding that record directly.
    return std::visit([](const auto& r) { return encodeRecord(r); }, record);
}

serial::Result<PlayerDataSerializeable> decodePlayerData(std::span<const std::uint8_t> bytes) {
    return decodeAs<PlayerDataSerializeable>(bytes);
}

serial::Result<PromoDataSrialized> decodePromoData(std::span<const std::uint8_t> bytes) {
    return decodeAs<PromoDataSrialized>(bytes);
}

// Parses the bytes once and lets the root's class name decide which record to decode, so a caller
// need not know which kind of file it has.
serial::Result<SaveRecord> decodeSaveRecord(std::span<const std::uint8_t> bytes) {
    auto graph = serial::readNrbf(bytes);
    if (!graph) {
        return serial::Error{graph.error()};
    }
    try {
        Decoder decoder(graph.value());
        if (rootIs(graph.value(), Record<PromoDataSrialized>::className)) {
            PromoDataSrialized record;
            decoder.record(graph->root, record, Path{});
            return SaveRecord(std::move(record));
        }
        if (rootIs(graph.value(), Record<PlayerDataSerializeable>::className)) {
            PlayerDataSerializeable record;
            decoder.record(graph->root, record, Path{});
            return SaveRecord(std::move(record));
        }
    } catch (const DecodeError& e) {
        return serial::Error{e.message};
    }
    // Reached only when the root is neither class; errors inside a recognised record have already
    // returned above.
    return serial::Error{"the root object is " + describeRoot(graph.value()) +
                         ", neither PlayerDataSerializeable nor PromoDataSrialized"};
}

} // namespace tw
