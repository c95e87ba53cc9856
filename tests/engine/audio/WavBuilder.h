/*
 * Collects chunks in the order they are added and puts the RIFF header in front of them in build.
 * format and chunk return the builder, so calls can be chained; build leaves it unchanged and can
 * be called again.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes small RIFF WAVE files byte by byte, so tests can also build broken ones.
class WavBuilder {
public:
    // claimedSize goes into the header unchecked, so it can disagree with the body. A body of odd
    // length gets a zero byte after it that the size leaves out: 3 bytes are announced as 3 and
    // take 4.
    WavBuilder& chunk(const std::string& tag, const std::vector<std::uint8_t>& body,
                      std::uint32_t claimedSize) {
        bytes_.insert(bytes_.end(), tag.begin(), tag.end());
        put32(claimedSize);
        bytes_.insert(bytes_.end(), body.begin(), body.end());
        if (body.size() % 2 == 1) {
            bytes_.push_back(0);
        }
        return *this;
    }
    WavBuilder& chunk(const std::string& tag, const std::vector<std::uint8_t>& body) {
        return chunk(tag, body, static_cast<std::uint32_t>(body.size()));
    }
    WavBuilder& format(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
                       std::uint16_t bits, int blockAlign = -1) {
        // Two channels of 16 bits give 2 * 16 / 8 = 4 bytes per frame. Any blockAlign from 0 up is
        // written as given, and the byte rate follows it.
        const auto align =
            static_cast<std::uint16_t>(blockAlign >= 0 ? blockAlign : channels * bits / 8);
        std::vector<std::uint8_t> body;
        add16(body, tag);
        add16(body, channels);
        add32(body, rate);
        add32(body, rate * align);
        add16(body, align);
        add16(body, bits);
        return chunk("fmt ", body);
    }
    std::vector<std::uint8_t> build() const {
        std::vector<std::uint8_t> out{'R', 'I', 'F', 'F'};
        // The 4 is for WAVE; the size covers everything after itself.
        add32(out, static_cast<std::uint32_t>(bytes_.size() + 4));
        out.insert(out.end(), {'W', 'A', 'V', 'E'});
        out.insert(out.end(), bytes_.begin(), bytes_.end());
        return out;
    }

    // Low byte first, whatever the host's order: 0x1234 becomes 34 12.
    static void add16(std::vector<std::uint8_t>& v, std::uint16_t x) {
        v.push_back(static_cast<std::uint8_t>(x));
        v.push_back(static_cast<std::uint8_t>(x >> 8));
    }
    static void add32(std::vector<std::uint8_t>& v, std::uint32_t x) {
        for (int i = 0; i < 4; ++i) {
            v.push_back(static_cast<std::uint8_t>(x >> (8 * i)));
        }
    }

private:
    void put32(std::uint32_t x) { add32(bytes_, x); }
    std::vector<std::uint8_t> bytes_;
};
