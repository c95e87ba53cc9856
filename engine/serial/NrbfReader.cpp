/*
 * Parses a binary object stream into a Graph in two phases. Reader walks the records in file order
 * through a bounds-checked Cursor, adds a node for each object and notes references as pending,
 * because a target may come later in the file. When the end record is met, finish checks and fills
 * in those references and looks up the root. Class metadata goes through a shared cache, so
 * repeated classes need not be built again. Any fault throws FormatError with a byte offset, which
 * readNrbf turns into an Error.
 */
#include "engine/serial/NrbfReader.h"

#include "engine/serial/ClassInfoCache.h"
#include "engine/serial/NrbfRecordType.h"
#include "engine/serial/Utf8.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace tw::serial {

namespace {

static_assert(std::endian::native == std::endian::little,
              "the format is little-endian and values are copied as they lie");

// Internal to this parser: thrown by fail and caught in readNrbf, so callers of readNrbf do not
// see it.
struct FormatError {
    std::size_t offset;
    std::string message;
};

// Messages may quote names taken from the input, so control characters are escaped here, in the
// one place where the error is thrown.
[[noreturn]] void fail(std::size_t offset, const std::string& message) {
    throw FormatError{offset, escapeControls(message)};
}

// Wording for error messages. An unknown code gets its number, so it can be looked up.
std::string recordName(std::uint8_t type) {
    switch (static_cast<RecordType>(type)) {
    case RecordType::SerializedStreamHeader:
        return "a stream header";
    case RecordType::ClassWithId:
    case RecordType::SystemClassWithMembers:
    case RecordType::ClassWithMembers:
    case RecordType::SystemClassWithMembersAndTypes:
    case RecordType::ClassWithMembersAndTypes:
        return "a class record";
    case RecordType::BinaryObjectString:
        return "a string";
    case RecordType::BinaryArray:
    case RecordType::ArraySinglePrimitive:
    case RecordType::ArraySingleObject:
    case RecordType::ArraySingleString:
        return "an array";
    case RecordType::MemberPrimitiveTyped:
        return "a typed primitive";
    case RecordType::MemberReference:
        return "a reference";
    case RecordType::ObjectNull:
    case RecordType::ObjectNullMultiple256:
    case RecordType::ObjectNullMultiple:
        return "a null";
    case RecordType::MessageEnd:
        return "the end record";
    case RecordType::BinaryLibrary:
        return "a library record";
    case RecordType::MethodCall:
    case RecordType::MethodReturn:
        return "a remoting call";
    }
    return "unknown record type " + std::to_string(type);
}

// These are the types readPrimitive can decode; the two lists must agree. Any other code leaves
// the switch and is refused.
bool isKnownPrimitive(std::uint8_t code) {
    switch (static_cast<PrimitiveType>(code)) {
    case PrimitiveType::Boolean:
    case PrimitiveType::Byte:
    case PrimitiveType::Double:
    case PrimitiveType::Int16:
    case PrimitiveType::Int32:
    case PrimitiveType::Int64:
    case PrimitiveType::SByte:
    case PrimitiveType::Single:
    case PrimitiveType::UInt16:
    case PrimitiveType::UInt32:
    case PrimitiveType::UInt64:
        return true;
    }
    return false;
}

const char* kindName(MemberKind kind) {
    switch (kind) {
    case MemberKind::Primitive:
        return "a primitive";
    case MemberKind::String:
        return "a string";
    case MemberKind::Object:
        return "an object";
    case MemberKind::SystemClass:
        return "a system class";
    case MemberKind::Class:
        return "a class";
    case MemberKind::ObjectArray:
        return "an object array";
    case MemberKind::StringArray:
        return "a string array";
    case MemberKind::PrimitiveArray:
        return "a primitive array";
    }
    return "an unknown kind";
}

// Whether an object may stand where `declared` is declared. Classes whose name ends in "[]"
// are arrays, so a class may be either.
bool fits(const Node& node, MemberKind declared) {
    switch (declared) {
    case MemberKind::Object:
        return true;
    case MemberKind::String:
        return std::holds_alternative<StringNode>(node);
    case MemberKind::SystemClass:
    case MemberKind::Class:
        // Anything but a string passes, arrays included; the class name itself is not compared.
        return !std::holds_alternative<StringNode>(node);
    case MemberKind::ObjectArray: {
        const auto* array = std::get_if<ArrayNode>(&node);
        return array != nullptr && array->element.kind == MemberKind::Object;
    }
    case MemberKind::StringArray: {
        const auto* array = std::get_if<ArrayNode>(&node);
        // The element kind must match exactly: an array of objects does not pass for an array of
        // strings, even if each item is a string.
        return array != nullptr && array->element.kind == MemberKind::String;
    }
    // A primitive value lies inside its owner and is not a node, and readArray refuses primitive
    // elements, so no node can match. A slot declared as a primitive array can therefore only be
    // null.
    case MemberKind::Primitive:
    case MemberKind::PrimitiveArray:
        return false;
    }
    return false;
}

const char* nodeName(const Node& node) {
    if (std::holds_alternative<StringNode>(node)) {
        return "a string";
    }
    return std::holds_alternative<ArrayNode>(node) ? "an array" : "a class object";
}

// A read position over the input that keeps pos_ at or below the size, so remaining() cannot wrap.
// Each read checks the room first and moves afterwards. The `what` arguments serve only the error
// text.
class Cursor {
public:
    explicit Cursor(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    std::size_t offset() const { return pos_; }
    std::size_t remaining() const { return bytes_.size() - pos_; }
    std::span<const std::uint8_t> bytes() const { return bytes_; }
    // Only to a place already read past or checked to lie within the input.
    void seek(std::size_t pos) { pos_ = pos; }

    [[gnu::always_inline]] void need(std::size_t count, const char* what) const {
        // Compared with the bytes left rather than by adding to the position, which could overflow
        // for a huge count.
        if (count > remaining()) {
            fail(pos_, std::string("the file ends inside ") + what + " (" + std::to_string(count) +
                           " bytes needed, " + std::to_string(remaining()) + " left)");
        }
    }

    template <class T> [[gnu::always_inline]] T fixed(const char* what) {
        need(sizeof(T), what);
        T value;
        // Copied rather than read through a cast pointer, since values in the file follow no
        // alignment.
        std::memcpy(&value, bytes_.data() + pos_, sizeof(T));
        pos_ += sizeof(T);
        return value;
    }

    [[gnu::always_inline]] std::uint8_t byte(const char* what) { return fixed<std::uint8_t>(what); }
    // Looks without moving, so the record type can still be read by whoever handles the slot.
    std::uint8_t peek() const {
        need(1, "an array slot");
        return bytes_[pos_];
    }
    [[gnu::always_inline]] std::int32_t int32(const char* what) {
        return fixed<std::int32_t>(what);
    }

    bool boolean(const char* what) {
        const std::size_t at = pos_;
        const std::uint8_t b = byte(what);
        if (b > 1) {
            fail(at, std::string(what) + " holds " + std::to_string(b) + ", not 0 or 1");
        }
        return b == 1;
    }

    // A length-prefixed UTF-8 string: 7 bits of length a byte, low bits first, at most 5 bytes.
    std::string text(const char* what) {
        // Errors about the length or the encoding point to the start of the string's length
        // prefix.
        const std::size_t at = pos_;
        std::uint64_t length = 0;
        for (int shift = 0;; shift += 7) {
            // Five bytes carry 35 bits, so a sixth is refused before it is read.
            if (shift == 35) {
                fail(at, std::string("the length of ") + what + " runs past five bytes");
            }
            const std::uint8_t b = byte(what);
            // The bytes AC 02 give 0x2C + (2 << 7) = 44 + 256 = 300.
            length |= std::uint64_t{b & 0x7fu} << shift;
            if ((b & 0x80u) == 0) {
                break;
            }
        }
        // Lengths are signed 32-bit numbers on the platform, while five groups of seven bits can
        // hold more.
        if (length > 0x7fffffffu) {
            fail(at, std::string("the length of ") + what + " is negative");
        }
        // Checked before the string is made, so a damaged length cannot demand memory for up to 2
        // GB.
        if (length > remaining()) {
            fail(at, std::string("the length of ") + what + ", " + std::to_string(length) +
                         " bytes, exceeds the " + std::to_string(remaining()) + " bytes left");
        }
        const auto* start = reinterpret_cast<const char*>(bytes_.data() + pos_);
        std::string value(start, static_cast<std::size_t>(length));
        if (!isValidUtf8(value)) {
            fail(at, std::string(what) + " is not valid UTF-8");
        }
        pos_ += static_cast<std::size_t>(length);
        return value;
    }

private:
    [[noreturn, gnu::cold, gnu::noinline]] void endsInside(std::size_t count,
                                                           const char* what) const {
        fail(pos_, std::string("the file ends inside ") + what + " (" + std::to_string(count) +
                       " bytes needed, " + std::to_string(remaining()) + " left)");
    }

    std::span<const std::uint8_t> bytes_;
    std::size_t pos_ = 0;
};

// Object ids to nodes. The platform numbers objects from 1 with few gaps, so ids up to the
// file's length sit in a vector; any others a damaged file may hold go to a map.
class IdTable {
public:
    // Starts with at most 32 slots and grows on demand, so a large file with few objects costs
    // little.
    explicit IdTable(std::size_t denseLimit) : limit_(denseLimit) {
        dense_.assign(std::min<std::size_t>(limit_, 32), kNone);
    }

    // False when the id is taken.
    bool insert(std::int32_t id, NodeIndex node) {
        // The sign is tested before the cast, as a negative id would turn into a huge index. find
        // must split ids by the same test, or it would search the wrong store.
        if (id > 0 && static_cast<std::size_t>(id) < limit_) {
            const auto at = static_cast<std::size_t>(id);
            if (at >= dense_.size()) {
                // Grows to at least twice the size, so rising ids do not cause a copy each time.
                // From 32 slots, id 40 gives max(41, 64) = 64.
                dense_.resize(std::max(at + 1, dense_.size() * 2), kNone);
            }
            if (dense_[at] != kNone) {
                return false;
            }
            dense_[at] = node;
            return true;
        }
        // Takes negative ids and those at or beyond the limit, so one stray huge id does not blow
        // up the vector.
        return sparse_.emplace(id, node).second;
    }

    std::optional<NodeIndex> find(std::int32_t id) const {
        if (id > 0 && static_cast<std::size_t>(id) < limit_) {
            const auto at = static_cast<std::size_t>(id);
            if (at < dense_.size() && dense_[at] != kNone) {
                return dense_[at];
            }
            return std::nullopt;
        }
        const auto it = sparse_.find(id);
        return it == sparse_.end() ? std::nullopt : std::optional<NodeIndex>(it->second);
    }

private:
    // Marks an empty slot, so it must not be used as a real node index.
    static constexpr NodeIndex kNone = std::numeric_limits<NodeIndex>::max();
    std::size_t limit_;
    std::vector<NodeIndex> dense_;
    std::unordered_map<std::int32_t, NodeIndex> sparse_;
};

// Parses one stream, once: read() consumes the input and moves the graph out. Nodes are named by
// index throughout, because adding a node can move the others in memory. The running totals of
// member values and array slots apply to the whole file and are checked before the memory is
// taken.
class Reader {
public:
    // Every object takes more than one byte, so the input's length is a fair upper bound for ids
    // numbered without large gaps.
    Reader(std::span<const std::uint8_t> bytes, const ReadLimits& limits)
        : in_(bytes), limits_(limits), objects_(bytes.size()) {
        graph_.nodes.reserve(16);
        refs_.reserve(16);
    }

    Graph read() {
        const std::int32_t rootId = readHeader();
        // The loop ends only at the end record or by a throw; running out of bytes throws as well.
        // Only strings may also be written inside another object's slot, so class objects and
        // arrays are met here.
        for (;;) {
            const std::size_t at = in_.offset();
            const std::uint8_t type = in_.byte("a record type");
            switch (static_cast<RecordType>(type)) {
            case RecordType::BinaryLibrary:
                readLibrary(at);
                break;
            case RecordType::ClassWithId:
            case RecordType::SystemClassWithMembersAndTypes:
            case RecordType::ClassWithMembersAndTypes:
                readClass(static_cast<RecordType>(type), at);
                break;
            case RecordType::BinaryObjectString:
                readString(at);
                break;
            case RecordType::BinaryArray:
                readArray(at);
                break;
            case RecordType::MessageEnd:
                return finish(rootId);
            default:
                fail(at, recordName(type) + " where an object record is expected" +
                             unsupportedHint(type));
            }
        }
    }

private:
    // A pending reference: slot `slot` of node `owner` refers to object `id`.
    struct PendingRef {
        // An index, not a pointer, since the node array may still grow before the reference is
        // filled in.
        NodeIndex owner;
        std::size_t slot;
        std::int32_t id;
        // The kind of the slot, kept because it can be checked only once the target is known.
        MemberKind declared;
        // Where the reference record starts, so a late error still points to the reference and not
        // to the end of the file.
        std::size_t offset;
    };

    // Sets apart record types this reader does not handle from known ones in the wrong place, such
    // as a null at top level, which get no hint.
    static std::string unsupportedHint(std::uint8_t type) {
        switch (static_cast<RecordType>(type)) {
        case RecordType::SystemClassWithMembers:
        case RecordType::ClassWithMembers:
        case RecordType::MemberPrimitiveTyped:
        case RecordType::ArraySinglePrimitive:
        case RecordType::ArraySingleObject:
        case RecordType::ArraySingleString:
        case RecordType::MethodCall:
        case RecordType::MethodReturn:
            return " (record type " + std::to_string(type) + " is not supported)";
        default:
            return {};
        }
    }

    std::int32_t readHeader() {
        const std::uint8_t type = in_.byte("the stream header");
        // Checked first, so a file of a quite different sort is reported as such and not by some
        // later mismatch.
        if (type != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
            fail(0, "not a binary object file: it starts with " + recordName(type) +
                        " instead of a stream header");
        }
        const std::int32_t rootId = in_.int32("the stream header");
        in_.int32("the stream header"); // the header id: unused in an object graph
        const std::size_t versionAt = in_.offset();
        const std::int32_t major = in_.int32("the stream header");
        const std::int32_t minor = in_.int32("the stream header");
        if (major != 1 || minor != 0) {
            fail(versionAt, "format version " + std::to_string(major) + "." +
                                std::to_string(minor) + " is not 1.0");
        }
        return rootId;
    }

    void readLibrary(std::size_t at) {
        const std::int32_t id = in_.int32("a library record");
        std::string name = in_.text("a library name");
        if (name.empty()) {
            fail(at, "library " + std::to_string(id) + " has an empty name");
        }
        // An id must keep one meaning through the file, because class records refer to libraries
        // by id alone. The search is linear, which the limit below keeps short.
        for (const auto& known : libraries_) {
            if (known.first == id) {
                fail(at, "library id " + std::to_string(id) + " is defined twice");
            }
        }
        if (libraries_.size() == kMaxLibraries) {
            fail(at, "more than " + std::to_string(kMaxLibraries) + " libraries");
        }
        libraries_.emplace_back(id, std::move(name));
    }

    // The library's record must come before the first class that names it. `at` is the offset to
    // report, normally that of the id itself.
    const std::string& library(std::size_t at, std::int32_t id) const {
        for (const auto& known : libraries_) {
            if (known.first == id) {
                return known.second;
            }
        }
        fail(at, "library " + std::to_string(id) + " is used before it is defined");
    }

    // Enters an object under its file id and returns its index. For classes and arrays this
    // happens before their contents are read, so their slots have an owner to refer to. A repeated
    // id is noticed after the node has been added, which does no harm because the throw abandons
    // the whole graph.
    NodeIndex define(std::size_t at, std::int32_t id, Node node) {
        if (id == 0) {
            fail(at, "object id 0 is not valid");
        }
        if (graph_.nodes.size() >= limits_.maxObjects) {
            fail(at, "more than " + std::to_string(limits_.maxObjects) + " objects in a file");
        }
        const NodeIndex index = graph_.add(std::move(node));
        if (!objects_.insert(id, index)) {
            fail(at, "object id " + std::to_string(id) + " is defined twice");
        }
        return index;
    }

    PrimitiveType primitiveType(const char* what) {
        const std::size_t at = in_.offset();
        const std::uint8_t code = in_.byte(what);
        if (!isKnownPrimitive(code)) {
            fail(at, "primitive type " + std::to_string(code) + " is not supported");
        }
        return static_cast<PrimitiveType>(code);
    }

    MemberKind memberKind() {
        const std::size_t at = in_.offset();
        const std::uint8_t code = in_.byte("a member type");
        // PrimitiveArray serves as the highest valid code, so a kind added to the enum beyond it
        // must move this bound.
        if (code > static_cast<std::uint8_t>(MemberKind::PrimitiveArray)) {
            fail(at, "member type " + std::to_string(code) + " is unknown");
        }
        return static_cast<MemberKind>(code);
    }

    // The extra information that follows the list of member kinds.
    void readTypeInfo(MemberType& type) {
        // How many bytes follow depends on the kind, so a wrong case here would shift everything
        // read after it. scanClassInfo must skip exactly the same bytes.
        switch (type.kind) {
        case MemberKind::Primitive:
        case MemberKind::PrimitiveArray:
            type.primitive = primitiveType("a member type");
            break;
        case MemberKind::SystemClass:
            type.className = in_.text("a class name");
            break;
        case MemberKind::Class: {
            type.className = in_.text("a class name");
            // Taken before the id is read, so an error about an unknown library points to the id.
            const std::size_t at = in_.offset();
            type.library = library(at, in_.int32("a library id"));
            break;
        }
        case MemberKind::String:
        case MemberKind::Object:
        case MemberKind::ObjectArray:
        case MemberKind::StringArray:
            break;
        }
    }

    // Where a class record's metadata ends and which library names it uses, found without
    // building anything. Nullopt when the bytes hold no well-formed metadata (the full read
    // then says why) or more libraries than are worth remembering.
    struct MetadataScan {
        std::size_t end = 0;
        // Views into the names held by libraries_. They stay good while the scan is used, since no
        // library record is read in that time.
        std::array<std::string_view, ClassInfoCache::kMaxLibraries> libraries;
        std::size_t libraryCount = 0;
    };

    // Walks the same layout as readClassInfo with a position of its own, leaving the cursor where
    // it was. The two must stay in step: on a cache hit the cursor jumps to the end found here.
    std::optional<MetadataScan> scanClassInfo(bool withLibrary) const {
        const auto data = in_.bytes();
        std::size_t pos = in_.offset();
        MetadataScan scan;
        // Steps over a length-prefixed string without checking its UTF-8. That check is left to
        // the full read, which must succeed before metadata is put in the cache.
        const auto skipText = [&] {
            std::uint64_t length = 0;
            for (int shift = 0; shift < 35 && pos < data.size(); shift += 7) {
                const std::uint8_t b = data[pos++];
                length |= std::uint64_t{b & 0x7fu} << shift;
                if ((b & 0x80u) == 0) {
                    if (length > data.size() - pos) {
                        return false;
                    }
                    pos += static_cast<std::size_t>(length);
                    return true;
                }
            }
            return false;
        };
        const auto int32 = [&](std::int32_t& value) {
            // pos does not exceed the size here, so the subtraction cannot wrap.
            if (data.size() - pos < sizeof value) {
                return false;
            }
            std::memcpy(&value, data.data() + pos, sizeof value);
            pos += sizeof value;
            return true;
        };
        const auto library = [&] {
            std::int32_t id = 0;
            // Each use takes an entry, even of the same library, so a class with nine members of
            // class types is not cached although they may all share one library.
            if (!int32(id) || scan.libraryCount == scan.libraries.size()) {
                return false;
            }
            for (const auto& known : libraries_) {
                if (known.first == id) {
                    scan.libraries[scan.libraryCount++] = known.second;
                    return true;
                }
            }
            return false;
        };
        std::int32_t count = 0;
        // Applies the same bound on the count as readClassInfo, which keeps the loops below within
        // what the input could hold.
        if (!skipText() || !int32(count) || count < 0 ||
            static_cast<std::size_t>(count) > (data.size() - pos) / 2) {
            return std::nullopt;
        }
        for (std::int32_t i = 0; i < count; ++i) {
            if (!skipText()) {
                return std::nullopt;
            }
        }
        // All the kinds lie together, followed by the extra information in the same order. For a
        // primitive and then a system class, that is two kind bytes, one primitive code and one
        // class name. So the kinds are indexed from here while pos moves through the extras.
        const std::size_t kinds = pos;
        if (data.size() - pos < static_cast<std::size_t>(count)) {
            return std::nullopt;
        }
        pos += static_cast<std::size_t>(count);
        for (std::int32_t i = 0; i < count; ++i) {
            bool fine = true;
            switch (static_cast<MemberKind>(data[kinds + static_cast<std::size_t>(i)])) {
            case MemberKind::Primitive:
            case MemberKind::PrimitiveArray:
                // At the end of the input this steps one past it, but the scan then gives up at
                // once and pos is not used again.
                fine = pos++ < data.size();
                break;
            case MemberKind::SystemClass:
                fine = skipText();
                break;
            case MemberKind::Class:
                fine = skipText() && library();
                break;
            case MemberKind::String:
            case MemberKind::Object:
            case MemberKind::ObjectArray:
            case MemberKind::StringArray:
                break;
            default:
                fine = false;
            }
            if (!fine) {
                return std::nullopt;
            }
        }
        // The class's own library comes after all its members, and only in records that carry one.
        if (withLibrary && !library()) {
            return std::nullopt;
        }
        scan.end = pos;
        return scan;
    }

    // Gives the metadata at the cursor, from the cache if these bytes were met before, and leaves
    // the cursor behind it either way. The object's id has already been read, so it is not part of
    // the key and objects with different ids can share an entry.
    std::shared_ptr<const ClassInfo> classInfo(std::size_t at, bool withLibrary) {
        const std::size_t start = in_.offset();
        const auto scan = scanClassInfo(withLibrary);
        if (!scan) {
            // The full read goes over the same bytes and either throws with the exact reason or
            // succeeds without being cached.
            return readClassInfo(at, withLibrary);
        }
        ClassInfoCache& cache = ClassInfoCache::shared();
        const ClassInfoCache::Key key{in_.bytes().subspan(start, scan->end - start),
                                      {scan->libraries.data(), scan->libraryCount}};
        if (auto known = cache.find(key)) {
            // The scan did not move the cursor, so a hit has to skip the metadata here, or its
            // bytes would be taken for member values.
            in_.seek(scan->end);
            return known;
        }
        auto info = readClassInfo(at, withLibrary);
        // Reached only when the read did not throw, so malformed metadata is not stored.
        cache.add(key, info);
        return info;
    }

    // The members are visited three times because the file holds all names, then all kinds, then
    // all extra information, rather than one member after another.
    std::shared_ptr<const ClassInfo> readClassInfo(std::size_t at, bool withLibrary) {
        auto info = std::make_shared<ClassInfo>();
        info->name = in_.text("a class name");
        const std::int32_t count = in_.int32("a member count");
        // Each member takes at least a name length and a type byte.
        if (count < 0 || static_cast<std::size_t>(count) > in_.remaining() / 2) {
            fail(at, "class " + info->name + " claims " + std::to_string(count) +
                         " members, more than the rest of the file can hold");
        }
        // The bound above comes first, so a false count cannot demand much memory: with 1000 bytes
        // left, at most 500 members pass.
        info->members.resize(static_cast<std::size_t>(count));
        for (Member& member : info->members) {
            member.name = in_.text("a member name");
        }
        for (Member& member : info->members) {
            member.type.kind = memberKind();
        }
        for (Member& member : info->members) {
            readTypeInfo(member.type);
        }
        if (withLibrary) {
            const std::size_t libraryAt = in_.offset();
            info->library = library(libraryAt, in_.int32("a library id"));
        }
        return info;
    }

    void readClass(RecordType type, std::size_t at) {
        const std::int32_t id = in_.int32("a class record");
        std::shared_ptr<const ClassInfo> info;
        if (type == RecordType::ClassWithId) {
            const std::int32_t metadataId = in_.int32("a class record");
            // Looked up at once, not deferred like a slot's reference, because the member types
            // are needed to read the values that follow. The object's own id is not entered yet,
            // so it cannot describe itself.
            const auto found = objects_.find(metadataId);
            const auto* described = found ? std::get_if<ClassNode>(&graph_.nodes[*found]) : nullptr;
            if (described == nullptr) {
                fail(at, "object " + std::to_string(id) + " takes its class from object " +
                             std::to_string(metadataId) + ", which is no earlier class object");
            }
            // The metadata is shared, not rebuilt. `described` points into the node array and must
            // not be used after define below, which may move the nodes.
            info = described->info;
        } else {
            info = classInfo(at, type == RecordType::ClassWithMembersAndTypes);
        }
        // A record that borrows its class takes 9 bytes before its values, however many members
        // that class has, so the total is limited before the vector is made. memberValues_ does
        // not pass the limit, so the subtraction cannot wrap.
        if (info->members.size() > limits_.maxMemberValues - memberValues_) {
            fail(at, "more than " + std::to_string(limits_.maxMemberValues) +
                         " member values in a file");
        }
        memberValues_ += info->members.size();
        const NodeIndex owner = define(at, id, ClassNode{info, {}});
        // Filled apart from the node, because a string met in a slot adds a node and may move this
        // one. Until the move below, the node's own list is empty.
        std::vector<Value> values(info->members.size());
        for (std::size_t i = 0; i < values.size(); ++i) {
            values[i] = readMemberValue(info->members[i], owner, i);
        }
        std::get<ClassNode>(graph_.nodes[owner]).values = std::move(values);
    }

    NodeIndex readString(std::size_t at) {
        const std::int32_t id = in_.int32("a string record");
        // The text may be empty. The caller in readSlot uses the returned index; at top level the
        // string is reached through its id.
        return define(at, id, StringNode{in_.text("a string")});
    }

    Value readPrimitive(PrimitiveType type) {
        switch (type) {
        case PrimitiveType::Boolean:
            return in_.boolean("a boolean");
        case PrimitiveType::Byte:
            return in_.fixed<std::uint8_t>("a byte");
        case PrimitiveType::SByte:
            return in_.fixed<std::int8_t>("a signed byte");
        case PrimitiveType::Int16:
            return in_.fixed<std::int16_t>("a 16-bit integer");
        case PrimitiveType::UInt16:
            return in_.fixed<std::uint16_t>("a 16-bit integer");
        case PrimitiveType::Int32:
            return in_.fixed<std::int32_t>("a 32-bit integer");
        case PrimitiveType::UInt32:
            return in_.fixed<std::uint32_t>("a 32-bit integer");
        case PrimitiveType::Int64:
            return in_.fixed<std::int64_t>("a 64-bit integer");
        case PrimitiveType::UInt64:
            return in_.fixed<std::uint64_t>("a 64-bit integer");
        case PrimitiveType::Single:
            return in_.fixed<float>("a 32-bit float");
        case PrimitiveType::Double:
            return in_.fixed<double>("a 64-bit float");
        }
        // primitiveType has already refused unsupported codes, so this line guards against the two
        // lists drifting apart.
        fail(in_.offset(), "primitive type is not supported");
    }

    // A reference-typed slot: a null, a reference, or a string written where it is first met.
    // `member` names the member the slot belongs to; empty for an array slot.
    Value readSlot(MemberKind declared, NodeIndex owner, std::size_t slot,
                   std::string_view member) {
        const std::size_t at = in_.offset();
        const std::uint8_t type = in_.byte(member.empty() ? "an array slot" : "a member value");
        const auto where = [&] {
            return member.empty() ? std::string("an array slot")
                                  : "the value of member " + std::string(member);
        };
        switch (static_cast<RecordType>(type)) {
        case RecordType::ObjectNull:
            // A null is accepted for each declared kind that reaches this function.
            return Null{};
        case RecordType::MemberReference:
            // The empty Ref only holds the place. finish writes the real target into this owner
            // and slot, so the caller must store the value at exactly that position.
            refs_.push_back({owner, slot, in_.int32("a reference"), declared, at});
            return Ref{};
        case RecordType::BinaryObjectString: {
            // The string becomes a node with an id of its own, so other slots may refer to it
            // later.
            const NodeIndex node = readString(at);
            if (!fits(graph_.nodes[node], declared)) {
                fail(at, "a string where " + where() + " is declared as " + kindName(declared));
            }
            return Ref{node};
        }
        default:
            fail(at,
                 recordName(type) + " where " + where() + " is expected" + unsupportedHint(type));
        }
    }

    Value readMemberValue(const Member& member, NodeIndex owner, std::size_t slot) {
        // Primitive values lie bare, with no record type byte in front, so their type must come
        // from the metadata.
        if (member.type.kind == MemberKind::Primitive) {
            return readPrimitive(member.type.primitive);
        }
        return readSlot(member.type.kind, owner, slot, member.name);
    }

    void readArray(std::size_t at) {
        const std::int32_t id = in_.int32("an array record");
        const std::uint8_t shape = in_.byte("an array record");
        // Other shapes are refused before the length is read, as further fields could differ for
        // them.
        if (shape != kArrayShapeSingle) {
            fail(at, "array shape " + std::to_string(shape) +
                         " is not supported (only single-dimension arrays are)");
        }
        const std::int32_t rank = in_.int32("an array record");
        if (rank != 1) {
            fail(at, "a single-dimension array of rank " + std::to_string(rank));
        }
        const std::int32_t length = in_.int32("an array record");
        if (length < 0) {
            fail(at, "array length " + std::to_string(length) + " is negative");
        }
        ArrayNode array;
        array.element.kind = memberKind();
        readTypeInfo(array.element);
        if (array.element.kind == MemberKind::Primitive) {
            fail(at, "arrays of primitives are not supported");
        }
        const auto slots = static_cast<std::size_t>(length);
        // The length cannot be judged by the bytes left, since a 5-byte run of nulls may cover
        // millions of slots. The limit on the file's total is therefore checked before the items
        // are allocated.
        if (slots > limits_.maxArraySlots - arraySlots_) {
            fail(at, "array length " + std::to_string(length) + " exceeds the limit of " +
                         std::to_string(limits_.maxArraySlots) + " array slots in a file");
        }
        arraySlots_ += slots;
        array.items.resize(slots);
        // The node goes in with no items but with its element type; the items are gathered in the
        // local array and moved in at the end, because inline strings may move the nodes
        // meanwhile.
        const NodeIndex owner = define(at, id, ArrayNode{array.element, {}});
        // No step in the loop header: a plain slot advances i by one, a run by its length.
        for (std::size_t i = 0; i < slots;) {
            const std::size_t slotAt = in_.offset();
            std::int64_t run = 0;
            // Peeking leaves the type byte in place for readSlot when the slot is not a run. The
            // short form stores its count in one byte, the other in four.
            if (in_.peek() == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple256)) {
                in_.byte("a run of nulls");
                run = in_.byte("a run of nulls");
            } else if (in_.peek() == static_cast<std::uint8_t>(RecordType::ObjectNullMultiple)) {
                in_.byte("a run of nulls");
                run = in_.int32("a run of nulls");
            } else {
                array.items[i] = readSlot(array.element.kind, owner, i, {});
                ++i;
                continue;
            }
            // With 8 slots and i at 3, a run of 5 fills the array exactly and a run of 6 fails.
            // Zero and negative runs are refused before the cast, which would make a negative one
            // huge.
            if (run <= 0 || static_cast<std::size_t>(run) > slots - i) {
                fail(slotAt, "a run of " + std::to_string(run) + " nulls does not fit the " +
                                 std::to_string(slots - i) + " slots left in the array");
            }
            // The skipped slots keep the default Value they got from the resize.
            i += static_cast<std::size_t>(run);
        }
        // Must happen before finish, which writes the resolved references into the node's own
        // items.
        std::get<ArrayNode>(graph_.nodes[owner]).items = std::move(array.items);
    }

    // Runs after all records are read, when every object is known. References may point forward,
    // backward or in a circle, as they are plain indices.
    Graph finish(std::int32_t rootId) {
        if (in_.remaining() != 0) {
            fail(in_.offset(),
                 std::to_string(in_.remaining()) + " bytes of trailing data after the end record");
        }
        for (const PendingRef& ref : refs_) {
            const auto found = objects_.find(ref.id);
            if (!found) {
                fail(ref.offset,
                     "reference to object " + std::to_string(ref.id) + ", which is not defined");
            }
            // No node is added from here on, so this reference into the array stays valid while
            // the owner is changed.
            const Node& target = graph_.nodes[*found];
            if (!fits(target, ref.declared)) {
                fail(ref.offset, "reference to object " + std::to_string(ref.id) + ", " +
                                     nodeName(target) + ", where " + kindName(ref.declared) +
                                     " is declared");
            }
            std::visit(
                [&](auto& owner) {
                    using T = std::decay_t<decltype(owner)>;
                    // Only classes and arrays have slots. The variant's string case needs no code,
                    // because strings do not own pending references.
                    if constexpr (std::is_same_v<T, ClassNode>) {
                        // Replaces the empty Ref that readSlot left there.
                        owner.values[ref.slot] = Ref{*found};
                    } else if constexpr (std::is_same_v<T, ArrayNode>) {
                        owner.items[ref.slot] = Ref{*found};
                    }
                },
                graph_.nodes[ref.owner]);
        }
        // The header names the root before any object is read, so its id can be checked only now.
        // No particular kind of node is demanded.
        const auto root = objects_.find(rootId);
        if (!root) {
            fail(in_.offset(), "the root object " + std::to_string(rootId) + " is not defined");
        }
        graph_.root = *root;
        // A member is not moved out by a plain return, so the move is spelled out to avoid copying
        // the graph. The reader is spent afterwards.
        return std::move(graph_);
    }

    Cursor in_;
    ReadLimits limits_;
    std::size_t memberValues_ = 0;
    Graph graph_;
    IdTable objects_;
    // A file names a library or two.
    static constexpr std::size_t kMaxLibraries = 256;
    std::vector<std::pair<std::int32_t, std::string>> libraries_;
    std::vector<PendingRef> refs_;
    std::size_t arraySlots_ = 0;
};

} // namespace

// A fault found at offset 17 is reported as "byte 17: " and the reason. Only FormatError is
// caught; other exceptions, such as running out of memory, pass through to the caller. No partly
// read graph is returned.
Result<Graph> readNrbf(std::span<const std::uint8_t> bytes, const ReadLimits& limits) {
    try {
        return Reader(bytes, limits).read();
    } catch (const FormatError& e) {
        return Error{"byte " + std::to_string(e.offset) + ": " + e.message};
    }
}

} // namespace tw::serial
