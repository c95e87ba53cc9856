/*
 * Turns a save record into one line of JSON and back, writing finite floats in digits that restore
 * the same 32-bit value. Both directions walk the fields that Record<T>::fields visits, so names,
 * types and output order come from there. Going out, JsonWriter appends to one string. Coming in,
 * DocumentBuilder first builds the whole document from parser events, then recordFromJson picks
 * the record class and JsonReader fills it, refusing missing, unknown and mistyped fields.
 * JsonReader keeps its position in a FieldPath, and the first problem leaves the nested calls as a
 * JsonError, which the entry functions turn into an Error.
 */
#include "core/RecordJson.h"

#include "core/RecordFields.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

namespace tw {

namespace {

using Json = nlohmann::ordered_json;

struct JsonError {
    std::string message;
};

// Where the value being handled sits, for error messages: "CarsList[2].Speed".
class FieldPath {
public:
    // Keeps a view, not a copy, so the name must stay alive until the matching pop.
    void push(std::string_view field) { parts_.push_back({field, 0, false}); }
    void pushIndex(std::size_t index) { parts_.push_back({{}, index, true}); }
    void pop() { parts_.pop_back(); }

    std::string spell() const {
        std::string text;
        for (const Part& part : parts_) {
            if (part.indexed) {
                text += "[" + std::to_string(part.index) + "]";
            } else {
                text += (text.empty() ? "" : ".") + std::string(part.field);
            }
        }
        return text;
    }

    [[noreturn]] void fail(const std::string& message) const {
        throw JsonError{spell() + " " + message};
    }

private:
    struct Part {
        std::string_view field;
        std::size_t index;
        bool indexed;
    };
    std::vector<Part> parts_;
};

// The shortest digits that read back as the same float, placed as JavaScript places them:
// plain notation from 1e-7 up to 1e21, exponent notation outside.
std::string formatFloat(float value) {
    // A plain "-0" would be parsed as the integer 0 and lose its sign; "-0.0" arrives as a float
    // and keeps it.
    if (value == 0.0f) {
        return std::signbit(value) ? "-0.0" : "0";
    }
    char buffer[32];
    // Without a precision to_chars gives the shortest digits: 1234.5 becomes "1.2345e+03". The
    // longest results, such as "-1.17549435e-38", have 15 characters, so the buffer is ample.
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific).ptr;
    const std::string_view scientific(buffer, static_cast<std::size_t>(end - buffer));
    const auto e = scientific.find('e');
    int exponent = 0;
    // from_chars accepts a minus but no plus, so a plus is skipped: "e+03" gives 3 and "e-02"
    // gives -2.
    std::from_chars(scientific.data() + e + (scientific[e + 1] == '+' ? 2 : 1),
                    scientific.data() + scientific.size(), exponent);
    if (exponent < -7 || exponent >= 21) {
        return std::string(scientific);
    }
    const bool negative = scientific.front() == '-';
    std::string digits;
    // Drops the sign and the point, leaving bare digits to place anew: "-1.2345" gives "12345",
    // and the exponent still counts from the first digit.
    for (char c : scientific.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
        if (c != '.') {
            digits += c;
        }
    }
    const auto count = static_cast<int>(digits.size());
    std::string text = negative ? "-" : "";
    // The point falls at or after the last digit, so zeros fill up: 1500 is "1.5e+03", digits
    // "15", and 3 - 1 = 2 zeros are added.
    if (exponent >= count - 1) {
        text += digits + std::string(static_cast<std::size_t>(exponent - (count - 1)), '0');
    } else if (exponent >= 0) {
        // Exponent 3 puts the point after four digits, so "12345" becomes "1234.5".
        const auto point = static_cast<std::size_t>(exponent + 1);
        text += digits.substr(0, point) + "." + digits.substr(point);
    } else {
        // 0.05 is "5e-02", so 2 - 1 = 1 zero stands between the point and the digits.
        text += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    return text;
}

class JsonWriter {
public:
    // Moves the text out at the end, so a writer serves for one record; recordToJson makes a new
    // one for each call.
    template <class T> std::string write(const T& record) {
        object(record);
        out_ += '\n';
        return std::move(out_);
    }

private:
    template <class T> void object(const T& record) {
        out_ += '{';
        bool first = true;
        // The field's type picks the overload of value, and the one for lists calls object again
        // for its entries, so nested records need no code of their own.
        Record<T>::fields(record, [&](std::string_view name, const auto& field) {
            if (!first) {
                out_ += ',';
            }
            first = false;
            text(name);
            out_ += ':';
            path_.push(name);
            value(field);
            path_.pop();
        });
        out_ += '}';
    }

    void text(std::string_view s) {
        // The library does the quoting and escaping. With replace, bytes that are not valid UTF-8
        // become the replacement character; the default would throw an exception that recordToJson
        // does not catch.
        out_ += Json(std::string(s)).dump(-1, ' ', false, Json::error_handler_t::replace);
    }

    void value(std::int32_t v) {
        // The longest value, -2147483648, takes 11 characters, so to_chars cannot run out of room.
        char buffer[16];
        out_.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
    }
    // JSON has no form for these, so they are shown as the strings JavaScript prints for them.
    void value(float v) {
        if (std::isnan(v)) {
            out_ += "\"NaN\"";
        } else if (std::isinf(v)) {
            out_ += v > 0 ? "\"Infinity\"" : "\"-Infinity\"";
        } else {
            out_ += formatFloat(v);
        }
    }
    void value(bool v) { out_ += v ? "true" : "false"; }
    void value(const std::optional<std::string>& s) {
        if (s) {
            text(*s);
        } else {
            out_ += "null";
        }
    }

    template <class T> void value(const std::optional<serial::List<T>>& list) {
        if (!list) {
            out_ += "null";
            return;
        }
        out_ += '[';
        for (std::size_t i = 0; i < list->size(); ++i) {
            if (i != 0) {
                out_ += ',';
            }
            path_.pushIndex(i);
            // An absent entry is written as null and not skipped, so the entries after it keep
            // their indexes when read back.
            if (const auto& entry = (*list)[i]) {
                object(*entry);
            } else {
                out_ += "null";
            }
            path_.pop();
        }
        out_ += ']';
    }

    std::string out_;
    FieldPath path_;
};

// Builds the document as the parser reads it, keeping each float's own digits: they are read
// straight into a 32-bit float, never through a double, so no value is rounded twice.
class DocumentBuilder : public nlohmann::json_sax<Json> {
public:
    Json root;
    std::string error;

    bool null() override { return put(Json()); }
    bool boolean(bool value) override { return put(Json(value)); }
    bool number_integer(number_integer_t value) override { return put(Json(value)); }
    bool number_unsigned(number_unsigned_t value) override { return put(Json(value)); }
    bool number_float(number_float_t value, const string_t& text) override {
        // The parser's own value is already a double, so the text is read again. For 1e39
        // from_chars reports a range error and the double is passed on.
        float exact = 0.0f;
        const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), exact);
        // A number no float holds stays a double, which the field check then refuses.
        const bool fits = ec == std::errc() && end == text.data() + text.size();
        return put(Json(fits ? static_cast<double>(exact) : value));
    }
    bool string(string_t& value) override { return put(Json(std::move(value))); }
    bool binary(binary_t&) override { return fail("binary values are not JSON"); }
    bool start_object(std::size_t) override { return open(Json::object()); }
    bool key(string_t& name) override {
        // Tested here because place would overwrite the earlier value without a word.
        if (stack_.back()->contains(name)) {
            return fail("field \"" + name + "\" appears twice");
        }
        // One slot is enough even for nested objects: the value that follows uses the name before
        // an inner key can replace it.
        key_ = std::move(name);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_array() override { return close(); }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& e) override {
        // The library's message starts with its own tag in brackets; the rest is for people.
        std::string message = e.what();
        const auto tag = message.find("] ");
        return fail(tag == std::string::npos ? message : message.substr(tag + 2));
    }

private:
    bool fail(std::string message) {
        // Returning false stops the parser, so the first problem is the one reported.
        error = std::move(message);
        return false;
    }

    // Stores a value where the parser now stands: as the root, at the end of the open list, or
    // under key_ in the open object. The pointer returned is what open puts on the stack.
    Json* place(Json value) {
        if (stack_.empty()) {
            root = std::move(value);
            return &root;
        }
        Json& parent = *stack_.back();
        if (parent.is_array()) {
            parent.push_back(std::move(value));
            return &parent.back();
        }
        return &(parent[key_] = std::move(value));
    }
    bool put(Json value) {
        place(std::move(value));
        return true;
    }
    bool open(Json container) {
        stack_.push_back(place(std::move(container)));
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }

    // The open containers, outermost first. Values are added just to the innermost one, so a
    // parent's storage cannot move while a pointer to its child is here. The first pointer is to
    // root itself, so the builder must stay in place during parsing.
    std::vector<Json*> stack_;
    std::string key_;
};

class JsonReader {
public:
    template <class T> T read(const Json& json) {
        T record;
        object(json, record);
        return record;
    }

private:
    static const char* kindOf(const Json& json) {
        switch (json.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a boolean";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "a list";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::number_float:
            return "a fractional number";
        default:
            return "a number";
        }
    }

    // Does not return, since fail throws; callers rely on this and go on as if the type were
    // right.
    void mistyped(const Json& json, const char* wanted) {
        path_.fail(std::string("is ") + kindOf(json) + ", expected " + wanted);
    }

    template <class T> void object(const Json& json, T& out) {
        if (!json.is_object()) {
            mistyped(json, "an object");
        }
        std::size_t known = 0;
        // A field must be present even when its value is null. A failure skips the pop, which does
        // no harm because the reader is given up with its path.
        Record<T>::fields(out, [&](std::string_view name, auto& field) {
            path_.push(name);
            const auto it = json.find(name);
            if (it == json.end()) {
                path_.fail("is missing");
            }
            value(*it, field);
            path_.pop();
            ++known;
        });
        // Names in the document are unique and each declared one was found, so a different size
        // means undeclared fields: 6 present against 5 known leaves one. The second pass runs just
        // then, to name the first of them.
        if (json.size() != known) {
            for (auto it = json.begin(); it != json.end(); ++it) {
                const std::string& key = it.key();
                bool declared = false;
                Record<T>::fields(out, [&](std::string_view name, const auto&) {
                    declared = declared || name == key;
                });
                if (!declared) {
                    path_.push(key);
                    path_.fail("is not a field of " + std::string(Record<T>::className));
                }
            }
        }
    }

    void value(const Json& json, std::int32_t& out) {
        if (!json.is_number_integer()) {
            mistyped(json, "a whole number");
        }
        constexpr std::int64_t low = std::numeric_limits<std::int32_t>::min();
        constexpr std::int64_t high = std::numeric_limits<std::int32_t>::max();
        // The parser stores non-negative numbers as unsigned, and these are compared as such: read
        // as signed, 18446744073709551615 would turn into -1 and pass.
        const bool fits = json.is_number_unsigned()
                              ? json.get<std::uint64_t>() <= static_cast<std::uint64_t>(high)
                              : json.get<std::int64_t>() >= low && json.get<std::int64_t>() <= high;
        if (!fits) {
            path_.fail("is " + json.dump() + ", outside the 32-bit integers");
        }
        out = static_cast<std::int32_t>(json.get<std::int64_t>());
    }

    void value(const Json& json, float& out) {
        if (json.is_number_float()) {
            const double exact = json.get<double>();
            // The range test comes first because casting a double beyond the float range is
            // undefined. The second test refuses values that change in the cast: 1e-50 would
            // become 0.
            const bool fits = std::fabs(exact) <= std::numeric_limits<float>::max() &&
                              static_cast<double>(static_cast<float>(exact)) == exact;
            if (!fits) {
                path_.fail("is a number no 32-bit float holds");
            }
            out = static_cast<float>(exact);
        } else if (json.is_number_unsigned()) {
            // Whole floats arrive here, since formatFloat writes 1500 without a point. The
            // unsigned test precedes the other because is_number_integer is true for both kinds.
            out = static_cast<float>(json.get<std::uint64_t>());
        } else if (json.is_number_integer()) {
            out = static_cast<float>(json.get<std::int64_t>());
        } else if (json == "NaN") {
            // Takes back the strings JsonWriter uses for values JSON has no number for; other
            // strings are refused.
            out = std::numeric_limits<float>::quiet_NaN();
        } else if (json == "Infinity" || json == "-Infinity") {
            out = (json == "Infinity" ? 1.0f : -1.0f) * std::numeric_limits<float>::infinity();
        } else {
            mistyped(json, "a number");
        }
    }

    void value(const Json& json, bool& out) {
        if (!json.is_boolean()) {
            mistyped(json, "true or false");
        }
        out = json.get<bool>();
    }

    void value(const Json& json, std::optional<std::string>& out) {
        if (json.is_null()) {
            out.reset();
        } else if (json.is_string()) {
            out = json.get<std::string>();
        } else {
            mistyped(json, "a string or null");
        }
    }

    template <class T> void value(const Json& json, std::optional<serial::List<T>>& out) {
        if (json.is_null()) {
            out.reset();
            return;
        }
        if (!json.is_array()) {
            mistyped(json, "a list or null");
        }
        auto& list = out.emplace();
        for (std::size_t i = 0; i < json.size(); ++i) {
            path_.pushIndex(i);
            // Each element adds one entry, null or not, so list[i] below is the entry just added
            // and is filled in place.
            if (json[i].is_null()) {
                list.add(std::nullopt);
            } else {
                list.add(T{});
                object(json[i], *list[i]);
            }
            path_.pop();
        }
    }

    FieldPath path_;
};

} // namespace

serial::Result<std::string> recordToJson(const SaveRecord& record) {
    try {
        return std::visit([](const auto& r) { return JsonWriter().write(r); }, record);
    } catch (const JsonError& e) {
        return serial::Error{e.message};
    }
}

serial::Result<SaveRecord> recordFromJson(std::string_view text) {
    DocumentBuilder builder;
    // The parser also refuses text after the end of the document, so a second record in the same
    // input is an error.
    if (!Json::sax_parse(text, &builder)) {
        return serial::Error{"bad JSON: " + builder.error};
    }
    const Json& json = builder.root;
    // Checked here because JsonReader would report it with an empty path, naming no field.
    if (!json.is_object()) {
        return serial::Error{"bad JSON: the record must be one object"};
    }
    try {
        JsonReader reader;
        // The presence of this field alone decides, whatever its value. Any other object is read
        // as player data, so a promotion list without it is reported in terms of player fields.
        if (json.contains("PromoListList")) {
            return SaveRecord(reader.read<PromoDataSrialized>(json));
        }
        return SaveRecord(reader.read<PlayerDataSerializeable>(json));
    } catch (const JsonError& e) {
        return serial::Error{e.message};
    }
}

} // namespace tw
