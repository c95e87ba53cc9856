#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tw::serial::test {

inline std::vector<std::uint8_t> readVector(const std::string& name) {
    const auto path = std::filesystem::path(TARNWHEEL_TEST_DATA) / "nrbf" / name;
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Builds streams byte by byte, for inputs no writer would make.
class Bytes {
public:
    Bytes& u8(std::uint8_t b) {
        data.push_back(b);
        return *this;
    }
    Bytes& i32(std::int32_t v) {
        for (int i = 0; i < 4; ++i) {
            data.push_back(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
        }
        return *this;
    }
    Bytes& str(const std::string& s) {
        auto n = static_cast<std::uint32_t>(s.size());
        do {
            data.push_back(static_cast<std::uint8_t>((n & 0x7f) | (n > 0x7f ? 0x80 : 0)));
            n >>= 7;
        } while (n != 0);
        data.insert(data.end(), s.begin(), s.end());
        return *this;
    }
    Bytes& header(std::int32_t root = 1) { return u8(0).i32(root).i32(-1).i32(1).i32(0); }
    Bytes& library(std::int32_t id, const std::string& name = "Lib") {
        return u8(12).i32(id).str(name);
    }
    // A user class with one Int32 member "n" of library 2, then the member's value.
    Bytes& box(std::int32_t id, std::int32_t n) {
        return u8(5).i32(id).str("Box").i32(1).str("n").u8(0).u8(8).i32(2).i32(n);
    }
    // A user class with one member "next" declared as a class "Box" of library 2; the value
    // follows from the caller.
    Bytes& link(std::int32_t id) {
        return u8(5).i32(id).str("Link").i32(1).str("next").u8(4).str("Box").i32(2).i32(2);
    }
    Bytes& ref(std::int32_t id) { return u8(9).i32(id); }
    Bytes& end() { return u8(11); }

    std::vector<std::uint8_t> data;
};

} // namespace tw::serial::test
