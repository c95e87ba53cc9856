#pragma once

#include "engine/serial/ObjectGraph.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tw::serial {

// Class metadata read before, shared instead of built again: every save file describes the
// same few classes in the same bytes. An entry matches only the exact bytes of a class
// record's metadata with the same library names behind its library ids, so a hit gives what
// reading those bytes would. Small and bounded (a lookup compares at most its capacity times
// the longest metadata kept); safe to use from several threads.
class ClassInfoCache {
public:
    // Metadata records longer than this are read every time.
    static constexpr std::size_t kMaxBytes = 1024;
    static constexpr std::size_t kMaxLibraries = 8;

    struct Key {
        std::span<const std::uint8_t> bytes;
        std::span<const std::string_view> libraries; // the names behind the ids, in order
    };

    static ClassInfoCache& shared();

    std::shared_ptr<const ClassInfo> find(const Key& key);
    void add(const Key& key, std::shared_ptr<const ClassInfo> info);

private:
    static constexpr std::size_t kCapacity = 64;

    struct Entry {
        std::vector<std::uint8_t> bytes;
        std::vector<std::string> libraries;
        std::shared_ptr<const ClassInfo> info;

        bool matches(const Key& key) const;
    };

    std::mutex mutex_;
    std::vector<Entry> entries_;
    std::size_t next_ = 0; // the entry a full cache gives up next
};

} // namespace tw::serial
