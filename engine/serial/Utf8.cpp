/*
 * Checks that bytes form well-formed UTF-8 and makes text printable by spelling out ASCII control
 * bytes. The two functions share no state, and the escaper does not check its input's encoding.
 */
#include "engine/serial/Utf8.h"

#include <cstdint>
#include <cstring>

namespace tw::serial {

namespace {
constexpr std::uint64_t kHighBits = 0x8080808080808080u;
} // namespace

bool isValidUtf8(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Names and addresses are mostly ASCII: skip it eight bytes at a time.
        std::uint64_t chunk = 0;
        // The size test must come first, as it keeps the eight-byte copy inside the text. A chunk
        // with any high bit set is left for the byte-wise code below.
        while (i + sizeof chunk <= text.size() &&
               (std::memcpy(&chunk, text.data() + i, sizeof chunk), (chunk & kHighBits) == 0)) {
            i += sizeof chunk;
        }
        if (i == text.size()) {
            break;
        }
        const auto lead = static_cast<std::uint8_t>(text[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        std::size_t length = 0;
        std::uint32_t code = 0;
        // Smallest code point that needs this length; C0 80 decodes to 0, below 0x80, so it is
        // refused as overlong.
        std::uint32_t least = 0;
        if ((lead & 0xe0) == 0xc0) {
            length = 2;
            code = lead & 0x1fu;
            least = 0x80;
        } else if ((lead & 0xf0) == 0xe0) {
            length = 3;
            code = lead & 0x0fu;
            least = 0x800;
        } else if ((lead & 0xf8) == 0xf0) {
            length = 4;
            code = lead & 0x07u;
            least = 0x10000;
        } else {
            return false;
        }
        // Here i is below the size, so the subtraction cannot wrap.
        if (text.size() - i < length) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<std::uint8_t>(text[i + k]);
            if ((next & 0xc0) != 0x80) {
                return false;
            }
            code = (code << 6) | (next & 0x3fu);
        }
        // Surrogates are refused too: ED A0 80 decodes to 0xd800.
        if (code < least || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string escapeControls(std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        // Where char is signed, bytes from 0x80 up would otherwise be negative and count as
        // controls.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) {
            out += "\\x";
            out += kHex[byte >> 4];
            out += kHex[byte & 0xf];
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace tw::serial
