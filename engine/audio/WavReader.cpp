/*
 * Turns WAV bytes into clips of float samples. readWavFile() checks the size and loads the whole
 * file; decodeWav() walks its chunks, noting the format and the data span, and judges them only
 * after the walk, so either may come first. sampleAt() then converts one sample at a time, relying
 * on those checks for the bit depth and for the bytes behind its pointer. Failures come back as a
 * null clip with the name and a reason.
 */
#include "engine/audio/WavReader.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>

namespace tw::audio {

namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr std::uintmax_t kMaxFileBytes = 64u << 20;

// WAV numbers are little-endian, low byte first: 0x44 0xAC gives 0xAC44, which is 44100.
std::uint16_t u16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | p[1] << 8);
}
// The casts come before the shifts, since a high top byte shifted by 24 would not fit a signed
// int.
std::uint32_t u32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}
// Compares exactly four bytes, so the caller must have made sure that many are left at `p`.
bool tagIs(const std::uint8_t* p, const char* tag) {
    return std::memcmp(p, tag, 4) == 0;
}

struct Format {
    std::uint16_t tag = 0;
    int channels = 0;
    int sampleRate = 0;
    int blockAlign = 0;
    int bits = 0;
};

WavResult fail(std::string name, const std::string& why) {
    return {nullptr, name + ": " + why};
}

float sampleAt(const std::uint8_t* p, const Format& f) {
    if (f.tag == kFormatFloat) {
        float value = 0;
        std::memcpy(&value, p, sizeof value);
        // A broken float file must not push NaN or huge values into the mix.
        return std::isfinite(value) ? std::clamp(value, -1.0f, 1.0f) : 0.0f;
    }
    switch (f.bits) {
    case 8:
        // 8-bit samples are unsigned with silence at 128: 0 gives -1 and 128 gives 0.
        return (static_cast<float>(p[0]) - 128.0f) / 128.0f;
    case 16:
        return static_cast<float>(static_cast<std::int16_t>(u16(p))) / 32768.0f;
    case 24: {
        // The three bytes fill the top of a 32-bit word so that shifting back down copies the
        // sign: FF FF FF becomes 0xFFFFFF00 and then -1, not 16777215.
        const std::int32_t value =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 |
                                      static_cast<std::uint32_t>(p[1]) << 16 |
                                      static_cast<std::uint32_t>(p[2]) << 24) >>
            8;
        return static_cast<float>(value) / 8388608.0f;
    }
    default:
        return static_cast<float>(static_cast<std::int32_t>(u32(p))) / 2147483648.0f;
    }
}

} // namespace

WavResult decodeWav(std::span<const std::uint8_t> bytes, std::string name) {
    if (bytes.size() < 12 || !tagIs(bytes.data(), "RIFF") || !tagIs(bytes.data() + 8, "WAVE")) {
        return fail(std::move(name), "not a RIFF WAVE file");
    }
    std::optional<Format> format;
    std::span<const std::uint8_t> data;
    bool haveData = false;
    std::size_t at = 12;
    while (at + 8 <= bytes.size()) {
        const std::uint8_t* header = bytes.data() + at;
        const std::size_t size = u32(header + 4);
        // The loop condition guarantees the 8 header bytes, so this cannot wrap below zero.
        const std::size_t available = bytes.size() - at - 8;
        const std::uint8_t* body = header + 8;
        if (tagIs(header, "data")) {
            data = {body, std::min(size, available)};
            haveData = true;
        } else if (size > available) {
            return fail(std::move(name), "chunk runs past the end of the file");
        } else if (tagIs(header, "fmt ")) {
            if (size < 16) {
                return fail(std::move(name), "format chunk too short");
            }
            Format f;
            f.tag = u16(body);
            f.channels = u16(body + 2);
            // Capping before the cast keeps the value within int; a capped rate still fails the
            // 384000 limit below.
            f.sampleRate = static_cast<int>(std::min<std::uint32_t>(u32(body + 4), 1u << 30));
            f.blockAlign = u16(body + 12);
            f.bits = u16(body + 14);
            if (f.tag == kFormatExtensible) {
                // The tag fills bytes 24 and 25 of the body, so 26 must be present.
                if (size < 26) {
                    return fail(std::move(name), "extensible format chunk too short");
                }
                f.tag = u16(body + 24); // the sub-format GUID starts with the plain format tag
            }
            format = f;
        }
        // Only a data chunk gets here with too large a size; nothing can follow it, so the walk
        // ends.
        if (size > available) {
            break;
        }
        // A chunk of 5 bytes moves on by 8 + 5 + 1 = 14.
        at += 8 + size + (size & 1); // chunks are padded to an even length
    }
    if (!format) {
        return fail(std::move(name), "no format chunk");
    }
    if (!haveData) {
        return fail(std::move(name), "no data chunk");
    }
    const Format& f = *format;
    const bool pcm =
        f.tag == kFormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    const bool floating = f.tag == kFormatFloat && f.bits == 32;
    if (!pcm && !floating) {
        return fail(std::move(name), "unsupported sample format " + std::to_string(f.tag) + "/" +
                                         std::to_string(f.bits) + " bits");
    }
    if (f.channels != 1 && f.channels != 2) {
        return fail(std::move(name), "unsupported channel count " + std::to_string(f.channels));
    }
    if (f.sampleRate < 1000 || f.sampleRate > 384000) {
        return fail(std::move(name), "unsupported sample rate " + std::to_string(f.sampleRate));
    }
    const int bytesPerSample = f.bits / 8;
    // For 16-bit stereo this must be 2 * 2 = 4. The match also rules out zero for the division
    // below and lets the samples be read without gaps.
    if (f.blockAlign != bytesPerSample * f.channels) {
        return fail(std::move(name), "block size does not match the sample format");
    }

    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = f.sampleRate;
    clip->channels = f.channels;
    // Division drops a partial last frame: 10 bytes of 16-bit stereo give 2 frames. No data at all
    // gives a valid clip with no frames.
    const std::size_t frames = data.size() / static_cast<std::size_t>(f.blockAlign);
    clip->samples.resize(frames * static_cast<std::size_t>(f.channels));
    for (std::size_t i = 0; i < clip->samples.size(); ++i) {
        clip->samples[i] = sampleAt(data.data() + i * static_cast<std::size_t>(bytesPerSample), f);
    }
    return {std::move(clip), {}};
}

WavResult readWavFile(const std::filesystem::path& path) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) {
        return fail(path.string(), "cannot read: " + ec.message());
    }
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (size > kMaxFileBytes) {
        return fail(path.string(), "file too large for a sound clip");
    }
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A file that cannot be opened or has shrunk since it was measured fails here; an empty one
    // passes and is refused by decodeWav().
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size))) {
        return fail(path.string(), "cannot read");
    }
    return decodeWav(bytes, path.filename().string());
}

} // namespace tw::audio
