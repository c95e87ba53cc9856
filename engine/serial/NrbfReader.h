#pragma once

#include "engine/serial/ObjectGraph.h"
#include "engine/serial/Result.h"

#include <cstddef>
#include <cstdint>
#include <span>

namespace tw::serial {

// Bounds a file cannot talk the reader past. Everything else the reader allocates is bounded
// by the size of the input itself.
struct ReadLimits {
    // Array slots over the whole file: a run of nulls costs five bytes whatever its length.
    std::size_t maxArraySlots = std::size_t{1} << 20;
    // Objects and member values over the whole file: small records cost a few bytes in the file
    // but far more in memory, so the file's size alone does not bound what reading it takes.
    std::size_t maxObjects = std::size_t{1} << 17;
    std::size_t maxMemberValues = std::size_t{1} << 20;
};

// Reads one object graph in the binary object format. The input is untrusted: any damage
// gives an error naming the byte where it was found, never a crash or an unbounded allocation.
// Member values written inline as objects (value types) and arrays of primitives are not
// supported; the game's files have neither.
Result<Graph> readNrbf(std::span<const std::uint8_t> bytes, const ReadLimits& limits = {});

} // namespace tw::serial
