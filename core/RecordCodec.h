#pragma once

#include "core/PlayerDataSerializeable.h"
#include "core/PromoDataSrialized.h"
#include "engine/serial/Result.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <variant>
#include <vector>

namespace tw {

// The library name the game's record classes are written under. Any library name is accepted
// on reading: only class and member names decide.
inline constexpr std::string_view kGameLibrary =
    "Tarnwheel, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Larger files are refused unread: a real save is a few kilobytes.
inline constexpr std::size_t kMaxSaveFileBytes = std::size_t{64} << 20;

// Either record a save file can hold; the root class tells them apart.
using SaveRecord = std::variant<PlayerDataSerializeable, PromoDataSrialized>;

// A record in the binary object format, as the platform's serialiser writes it.
std::vector<std::uint8_t> encodeRecord(const PlayerDataSerializeable& record);
std::vector<std::uint8_t> encodeRecord(const PromoDataSrialized& record);
std::vector<std::uint8_t> encodeRecord(const SaveRecord& record);

// Reads a record from a file's bytes. Every class, member, type and reference is checked
// against the record's declaration; a root of another class is an error that names it.
serial::Result<PlayerDataSerializeable> decodePlayerData(std::span<const std::uint8_t> bytes);
serial::Result<PromoDataSrialized> decodePromoData(std::span<const std::uint8_t> bytes);
serial::Result<SaveRecord> decodeSaveRecord(std::span<const std::uint8_t> bytes);

} // namespace tw
