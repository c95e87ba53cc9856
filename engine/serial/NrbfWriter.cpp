/*
 * Turns a graph into the bytes of the binary object format, appending one record after another to
 * a single buffer. The root takes the first id, the header names it, and a queue then drives the
 * output: writing one node looks up the nodes its slots refer to and queues the new ones that are
 * not strings. Objects and libraries draw ids from the same counter, so the order of lookups and
 * library calls is itself part of the output, and moving one changes the bytes. A malformed graph
 * is found along the way and ends the write with an exception, so no partial buffer is returned.
 */
#include "engine/serial/NrbfWriter.h"

#include "engine/serial/NrbfRecordType.h"

#include <bit>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace tw::serial {

namespace {

static_assert(std::endian::native == std::endian::little,
              "the format is little-endian and values are copied as they lie");

class Writer {
public:
    explicit Writer(const Graph& graph) : graph_(graph), ids_(graph.nodes.size(), 0) {
        out_.reserve(2048);
    }

    std::vector<std::uint8_t> write() {
        node(graph_.root); // the root must exist before anything refers to it
        const auto [rootId, isNew] = lookup(graph_.root);
        header(rootId);
        queue_.push_back(graph_.root);
        // writeNode may append to queue_ while this loop runs and so move its storage. The index
        // and the copied NodeIndex stay valid where an iterator or reference would not.
        for (std::size_t next = 0; next < queue_.size(); ++next) {
            const NodeIndex index = queue_[next];
            std::visit([&](const auto& n) { writeNode(index, n); }, node(index));
        }
        record(RecordType::MessageEnd);
        return std::move(out_);
    }

private:
    struct Described {
        const ClassInfo* info;
        std::int32_t objectId;
    };

    // Has to run before lookup for the same index, because lookup reads ids_ without a bounds
    // check.
    const Node& node(NodeIndex index) const {
        if (index >= graph_.nodes.size()) {
            throw std::invalid_argument("reference to node " + std::to_string(index) +
                                        " outside the graph");
        }
        return graph_.nodes[index];
    }

    // The platform's id generator: a new object takes the next id; meeting a known object
    // again also moves the counter on, unless it is the object met just before.
    std::pair<std::int32_t, bool> lookup(NodeIndex index) {
        // With the counter at 1, slots A, A, B give A id 2, leave the counter alone for the repeat
        // and give B id 3. Slots A, B, A, C give 2 and 3, use up 4 on the second A, and C gets 5.
        // previous_ starts empty, so node 0 is not mistaken for a repeat on the first call.
        if (previous_ == index) {
            return {ids_[index], false};
        }
        previous_ = index;
        ++counter_;
        if (ids_[index] != 0) {
            return {ids_[index], false};
        }
        ids_[index] = counter_;
        return {counter_, true};
    }

    void bytes(const void* data, std::size_t size) {
        const auto* first = static_cast<const std::uint8_t*>(data);
        out_.insert(out_.end(), first, first + size);
    }
    // Copies the value's own bytes, which is the format's order only because of the little-endian
    // assertion above: an int32 of 1 becomes 01 00 00 00.
    template <class T> void raw(T value) { bytes(&value, sizeof(T)); }
    void byte(std::uint8_t value) { out_.push_back(value); }
    void record(RecordType type) { byte(static_cast<std::uint8_t>(type)); }
    void int32(std::int32_t value) { raw(value); }

    void text(const std::string& value) {
        auto length = static_cast<std::uint32_t>(value.size());
        // The length goes out seven bits at a time, lowest first, with the top bit set while more
        // follow: 300 becomes AC 02. Testing at the end of the loop gives an empty string its
        // single zero byte.
        do {
            std::uint8_t b = length & 0x7fu;
            length >>= 7;
            if (length != 0) {
                b |= 0x80u;
            }
            byte(b);
        } while (length != 0);
        bytes(value.data(), value.size());
    }

    void header(std::int32_t rootId) {
        record(RecordType::SerializedStreamHeader);
        int32(rootId);
        int32(-1); // header id
        int32(1);  // format version 1.0
        int32(0);
    }

    // Returns the library's id, writing its record first if the name is new. That side effect
    // means it must not meet a new name while another record is half written.
    std::int32_t library(const std::string& name) {
        for (const auto& [known, id] : libraries_) {
            if (known == name) {
                return id;
            }
        }
        const std::int32_t id = ++counter_;
        libraries_.emplace_back(name, id);
        record(RecordType::BinaryLibrary);
        int32(id);
        text(name);
        return id;
    }

    void libraryOf(const MemberType& type) {
        if (type.kind == MemberKind::Class) {
            library(type.library);
        }
    }

    // Writes what the kind byte alone does not say; the last four kinds need nothing more. The
    // library call here only finds an id, as libraryOf has already run for the same type before
    // the record began.
    void typeInfo(const MemberType& type) {
        switch (type.kind) {
        case MemberKind::Primitive:
        case MemberKind::PrimitiveArray:
            byte(static_cast<std::uint8_t>(type.primitive));
            break;
        case MemberKind::SystemClass:
            text(type.className);
            break;
        case MemberKind::Class:
            text(type.className);
            int32(library(type.library));
            break;
        case MemberKind::String:
        case MemberKind::Object:
        case MemberKind::ObjectArray:
        case MemberKind::StringArray:
            break;
        }
    }

    template <class T> static T as(const Value& value) {
        // The held type must match exactly, with no conversion: an int32 value in an Int16 member
        // throws, since writing it would put four bytes where a reader expects two.
        const T* held = std::get_if<T>(&value);
        if (held == nullptr) {
            throw std::invalid_argument("a value that does not match its declared primitive type");
        }
        return *held;
    }

    void primitive(PrimitiveType type, const Value& value) {
        switch (type) {
        case PrimitiveType::Boolean:
            byte(as<bool>(value) ? 1 : 0);
            return;
        case PrimitiveType::Byte:
            raw(as<std::uint8_t>(value));
            return;
        case PrimitiveType::SByte:
            raw(as<std::int8_t>(value));
            return;
        case PrimitiveType::Int16:
            raw(as<std::int16_t>(value));
            return;
        case PrimitiveType::UInt16:
            raw(as<std::uint16_t>(value));
            return;
        case PrimitiveType::Int32:
            raw(as<std::int32_t>(value));
            return;
        case PrimitiveType::UInt32:
            raw(as<std::uint32_t>(value));
            return;
        case PrimitiveType::Int64:
            raw(as<std::int64_t>(value));
            return;
        case PrimitiveType::UInt64:
            raw(as<std::uint64_t>(value));
            return;
        case PrimitiveType::Single:
            raw(as<float>(value));
            return;
        case PrimitiveType::Double:
            raw(as<double>(value));
            return;
        }
        throw std::invalid_argument("unknown primitive type");
    }

    // A reference-typed slot: strings go inline where first met, other objects are queued.
    void slot(const Value& value) {
        if (std::holds_alternative<Null>(value)) {
            record(RecordType::ObjectNull);
            return;
        }
        const auto* ref = std::get_if<Ref>(&value);
        if (ref == nullptr) {
            throw std::invalid_argument("a primitive value in a reference slot");
        }
        // Fetching the node first also checks the index that lookup is about to use.
        const auto* string = std::get_if<StringNode>(&node(ref->node));
        const auto [id, isNew] = lookup(ref->node);
        if (string != nullptr && isNew) {
            record(RecordType::BinaryObjectString);
            int32(id);
            text(string->text);
            return;
        }
        // Queued only at the first meeting, so a node gets one record however many slots share it,
        // and cycles end. The reference below may therefore name an id whose record comes later in
        // the stream.
        if (isNew) {
            queue_.push_back(ref->node);
        }
        record(RecordType::MemberReference);
        int32(id);
    }

    void writeNode(NodeIndex index, const ClassNode& object) {
        const ClassInfo& info = *object.info;
        // Checked before any byte of this object is written; the loop below relies on it to index
        // values by member.
        if (object.values.size() != info.members.size()) {
            throw std::invalid_argument("class " + info.name + " has " +
                                        std::to_string(info.members.size()) + " members but " +
                                        std::to_string(object.values.size()) + " values");
        }
        const std::int32_t id = ids_[index];
        if (const Described* described = findDescribed(info)) {
            record(RecordType::ClassWithId);
            int32(id);
            int32(described->objectId);
        } else {
            classRecord(id, info);
        }
        for (std::size_t i = 0; i < info.members.size(); ++i) {
            const MemberType& type = info.members[i].type;
            if (type.kind == MemberKind::Primitive) {
                primitive(type.primitive, object.values[i]);
            } else {
                slot(object.values[i]);
            }
        }
    }

    const Described* findDescribed(const ClassInfo& info) const {
        for (const Described& d : described_) {
            // The pointer test is a shortcut for objects sharing one ClassInfo. The full
            // comparison also matches separate but equal copies, while classes with the same name
            // and different members each get their own description.
            if (d.info == &info || *d.info == info) {
                return &d;
            }
        }
        return nullptr;
    }

    void classRecord(std::int32_t id, const ClassInfo& info) {
        std::int32_t libraryId = 0;
        if (!info.isSystemClass()) {
            libraryId = library(info.library);
        }
        // Every library the members need is written now, before the class record starts, as a
        // library record in the middle of it would corrupt the stream. The class's own library
        // comes first and so takes the lower id. For a root with id 1 and a new library, the
        // library gets 2.
        for (const Member& member : info.members) {
            libraryOf(member.type);
        }
        record(info.isSystemClass() ? RecordType::SystemClassWithMembersAndTypes
                                    : RecordType::ClassWithMembersAndTypes);
        int32(id);
        text(info.name);
        int32(static_cast<std::int32_t>(info.members.size()));
        // Three passes, because the format groups names, then kinds, then extra type data. An
        // Int32 member a and a String member b give a, b, then kinds 0 and 1, then a single 8 for
        // the Int32.
        for (const Member& member : info.members) {
            text(member.name);
        }
        for (const Member& member : info.members) {
            byte(static_cast<std::uint8_t>(member.type.kind));
        }
        for (const Member& member : info.members) {
            typeInfo(member.type);
        }
        if (!info.isSystemClass()) {
            int32(libraryId);
        }
        // Later objects of this class refer to this id instead of repeating the metadata.
        described_.push_back({&info, id});
    }

    void writeNode(NodeIndex index, const ArrayNode& array) {
        if (array.element.kind == MemberKind::Primitive) {
            throw std::invalid_argument("arrays of primitives are not supported");
        }
        libraryOf(array.element);
        record(RecordType::BinaryArray);
        int32(ids_[index]);
        byte(kArrayShapeSingle);
        int32(1); // rank
        int32(static_cast<std::int32_t>(array.items.size()));
        byte(static_cast<std::uint8_t>(array.element.kind));
        typeInfo(array.element);
        // Items A, null, null, null, B give a slot for A, one record for a run of three, then B at
        // index 4. Nulls among class members are not folded; each goes through slot.
        for (std::size_t i = 0; i < array.items.size();) {
            if (!std::holds_alternative<Null>(array.items[i])) {
                slot(array.items[i]);
                ++i;
                continue;
            }
            std::size_t run = 1;
            while (i + run < array.items.size() &&
                   std::holds_alternative<Null>(array.items[i + run])) {
                ++run;
            }
            nulls(run);
            i += run;
        }
    }

    // Picks the shortest form: one byte for a single null, two for runs of 2 to 255, whose length
    // fits a byte, and five from 256 up.
    void nulls(std::size_t run) {
        if (run == 1) {
            record(RecordType::ObjectNull);
        } else if (run < 256) {
            record(RecordType::ObjectNullMultiple256);
            byte(static_cast<std::uint8_t>(run));
        } else {
            record(RecordType::ObjectNullMultiple);
            int32(static_cast<std::int32_t>(run));
        }
    }

    // Reached only when the root itself is a string, as slot writes other strings inline and never
    // queues them.
    void writeNode(NodeIndex index, const StringNode& string) {
        record(RecordType::BinaryObjectString);
        int32(ids_[index]);
        text(string.text);
    }

    const Graph& graph_;
    std::vector<std::uint8_t> out_;
    std::vector<std::int32_t> ids_; // 0 until the node is met
    // The last id handed out, to an object or a library, or used up by a repeated lookup.
    std::int32_t counter_ = 0;
    std::optional<NodeIndex> previous_;
    std::vector<NodeIndex> queue_;
    std::vector<std::pair<std::string, std::int32_t>> libraries_;
    std::vector<Described> described_;
};

} // namespace

std::vector<std::uint8_t> writeNrbf(const Graph& graph) {
    return Writer(graph).write();
}

} // namespace tw::serial
