/*
 * Builds small WAV files in memory and checks what decodeWav makes of them: float samples, rate
 * and channel count for good input, a reason in the error text for bad input. Two parameterized
 * suites carry the tables, one of sample encodings and one of broken files. Single tests cover
 * skipped chunks, the extensible header, an oversized data length and a missing file. Tests that
 * expect a clip assert it first, because the later checks read through it.
 */
#include "engine/audio/WavReader.h"

#include "WavBuilder.h"

#include <cstring>
#include <gtest/gtest.h>
#include <limits>

namespace {

using tw::audio::decodeWav;

struct SampleCase {
    const char* name;
    // WAV format code: 1 is integer PCM, 3 is IEEE float.
    std::uint16_t tag;
    std::uint16_t bits;
    std::vector<std::uint8_t> data; // two mono samples
    float first, second;
};

class WavSamples : public testing::TestWithParam<SampleCase> {};

TEST_P(WavSamples, DecodeToFloats) {
    const SampleCase& c = GetParam();
    const auto bytes = WavBuilder().format(c.tag, 1, 22050, c.bits).chunk("data", c.data).build();
    const auto result = decodeWav(bytes, "t.wav");
    ASSERT_TRUE(result.clip) << result.error;
    EXPECT_EQ(result.clip->sampleRate, 22050);
    EXPECT_EQ(result.clip->channels, 1);
    ASSERT_EQ(result.clip->samples.size(), 2u);
    EXPECT_NEAR(result.clip->samples[0], c.first, 1e-4f);
    EXPECT_NEAR(result.clip->samples[1], c.second, 1e-4f);
}

// Copies the bit patterns, so a NaN arrives unchanged. The bytes are in host order, which matches
// WAV data on a little-endian machine.
std::vector<std::uint8_t> floats(float a, float b) {
    std::vector<std::uint8_t> out(8);
    std::memcpy(out.data(), &a, 4);
    std::memcpy(out.data() + 4, &b, 4);
    return out;
}

// The integer rows hold the lowest value and half of full scale. 8-bit data is unsigned around
// 128, so 0 gives -1 and 192 gives (192 - 128) / 128 = 0.5. Wider data is signed with the low byte
// first: 0x00 0x80 is -32768 / 32768 = -1, and 0x00 0x40 is 16384 / 32768 = 0.5. In the last row 7
// is clamped to 1 and NaN becomes 0.
INSTANTIATE_TEST_SUITE_P(
    Formats, WavSamples,
    testing::Values(SampleCase{"pcm8", 1, 8, {0, 192}, -1.0f, 0.5f},
                    SampleCase{"pcm16", 1, 16, {0x00, 0x80, 0x00, 0x40}, -1.0f, 0.5f},
                    SampleCase{"pcm24", 1, 24, {0, 0, 0x80, 0, 0, 0x40}, -1.0f, 0.5f},
                    SampleCase{"pcm32", 1, 32, {0, 0, 0, 0x80, 0, 0, 0, 0x40}, -1.0f, 0.5f},
                    SampleCase{"float", 3, 32, floats(-0.25f, 0.75f), -0.25f, 0.75f},
                    SampleCase{"float_out_of_range_is_clamped", 3, 32,
                               floats(7.0f, std::numeric_limits<float>::quiet_NaN()), 1.0f, 0.0f}),
    [](const auto& param) { return std::string(param.param.name); });

// The reader has to step over three bytes and one of padding to land on the format chunk. The data
// is one frame of two interleaved samples: 0x4000 reads as 0.5 and 0xC000, which is -16384, as
// -0.5.
TEST(WavReader, ReadsStereoAndSkipsOtherChunksWithTheirPadding) {
    const auto bytes = WavBuilder()
                           .chunk("LIST", {1, 2, 3}) // odd length, padded to 4
                           .format(1, 2, 44100, 16)
                           .chunk("data", {0x00, 0x40, 0x00, 0xC0})
                           .build();
    const auto result = decodeWav(bytes, "stereo.wav");
    ASSERT_TRUE(result.clip) << result.error;
    EXPECT_EQ(result.clip->channels, 2);
    EXPECT_EQ(result.clip->frames(), 1u);
    EXPECT_FLOAT_EQ(result.clip->samples[0], 0.5f);
    EXPECT_FLOAT_EQ(result.clip->samples[1], -0.5f);
}

TEST(WavReader, ReadsTheExtensibleFormat) {
    std::vector<std::uint8_t> fmt;
    WavBuilder::add16(fmt, 0xFFFE);
    WavBuilder::add16(fmt, 1);
    WavBuilder::add32(fmt, 22050);
    // Bytes per second: 22050 frames of 2 bytes.
    WavBuilder::add32(fmt, 44100);
    WavBuilder::add16(fmt, 2);
    WavBuilder::add16(fmt, 16);
    WavBuilder::add16(fmt, 22); // extension size
    WavBuilder::add16(fmt, 16); // valid bits
    WavBuilder::add32(fmt, 4);  // channel mask
    WavBuilder::add16(fmt, 1);  // sub-format: PCM, then the rest of the GUID
    // The fields so far take 26 bytes. The full chunk is 40: 16 basic bytes, 2 for the extension
    // size and the 22 it announces.
    fmt.resize(40, 0);
    const auto bytes = WavBuilder().chunk("fmt ", fmt).chunk("data", {0x00, 0x40}).build();
    const auto result = decodeWav(bytes, "ext.wav");
    ASSERT_TRUE(result.clip) << result.error;
    EXPECT_FLOAT_EQ(result.clip->samples[0], 0.5f);
}

// The length field is far too large, but only five bytes and one of padding follow. The reader
// keeps what is there, 6 / 2 = 3 frames, instead of refusing the file.
TEST(WavReader, DataChunkClaimingMoreThanTheFileKeepsTheWholeFramesPresent) {
    const auto bytes = WavBuilder()
                           .format(1, 1, 22050, 16)
                           .chunk("data", {0x00, 0x40, 0x00, 0x20, 0x11}, 0xFFFFFFFFu)
                           .build();
    const auto result = decodeWav(bytes, "stream.wav");
    ASSERT_TRUE(result.clip) << result.error;
    EXPECT_EQ(result.clip->frames(), 3u) << "two samples, the padding byte forms half a third";
}

struct BrokenCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    // A fragment that must occur in the message, not its whole text.
    const char* error;
};

class BrokenWav : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenWav, IsRefusedWithAReason) {
    const auto result = decodeWav(GetParam().bytes, "bad.wav");
    EXPECT_FALSE(result.clip);
    EXPECT_NE(result.error.find(GetParam().error), std::string::npos) << result.error;
    // Searching backwards from position 0 can match only at the start, so this checks that the
    // message begins with the name given to decodeWav.
    EXPECT_EQ(result.error.rfind("bad.wav: ", 0), 0u) << result.error;
}

// Two silent 16-bit mono samples, for rows whose fault lies outside the data.
const std::vector<std::uint8_t> kData{0, 0, 0, 0};

// The fifth format argument sets the block size: 16-bit stereo needs 2 * 2 = 4 bytes, so 3 is a
// mismatch. A format chunk that claims 5000 bytes and holds 2 is refused, unlike an overlong data
// chunk.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenWav,
    testing::Values(
        BrokenCase{"empty", {}, "not a RIFF WAVE"},
        BrokenCase{
            "other_riff", {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF WAVE"},
        BrokenCase{"no_format", WavBuilder().chunk("data", kData).build(), "no format chunk"},
        BrokenCase{"no_data", WavBuilder().format(1, 1, 22050, 16).build(), "no data chunk"},
        BrokenCase{"short_format",
                   WavBuilder().chunk("fmt ", {1, 0, 1, 0}).chunk("data", kData).build(),
                   "format chunk too short"},
        BrokenCase{"format_past_end", WavBuilder().chunk("fmt ", {1, 0}, 5000).build(),
                   "past the end"},
        BrokenCase{"twelve_bits",
                   WavBuilder().format(1, 1, 22050, 12, 2).chunk("data", kData).build(),
                   "unsupported sample format"},
        BrokenCase{"adpcm", WavBuilder().format(2, 1, 22050, 4, 1).chunk("data", kData).build(),
                   "unsupported sample format"},
        BrokenCase{"no_channels",
                   WavBuilder().format(1, 0, 22050, 16, 2).chunk("data", kData).build(),
                   "channel count"},
        BrokenCase{"six_channels",
                   WavBuilder().format(1, 6, 22050, 16).chunk("data", kData).build(),
                   "channel count"},
        BrokenCase{"zero_rate", WavBuilder().format(1, 1, 0, 16).chunk("data", kData).build(),
                   "sample rate"},
        BrokenCase{"block_mismatch",
                   WavBuilder().format(1, 2, 22050, 16, 3).chunk("data", kData).build(),
                   "block size"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(WavReader, ReportsAMissingFile) {
    const auto result = tw::audio::readWavFile("/nonexistent/tarnwheel/none.wav");
    EXPECT_FALSE(result.clip);
    EXPECT_NE(result.error.find("cannot read"), std::string::npos);
}

} // namespace
