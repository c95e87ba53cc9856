#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace tw::audio {

struct WavResult {
    std::shared_ptr<AudioClip> clip; // null on failure
    std::string error;
};

// Decodes a RIFF WAVE file: integer PCM of 8, 16, 24 or 32 bits or 32-bit float, mono or
// stereo. Every size in the file is checked against the bytes that are really there; a data
// chunk that claims more than the file holds keeps the whole frames that are present (as
// streaming writers leave it), any other short or inconsistent chunk is an error.
WavResult decodeWav(std::span<const std::uint8_t> bytes, std::string name);

// Reads and decodes a file, refusing files over 64 MiB (no clip of the game comes near).
WavResult readWavFile(const std::filesystem::path& path);

} // namespace tw::audio
