/*
 * Keeps one process-wide table of class metadata, searched entry by entry for exactly equal
 * content. A reader calls find first and, after a miss, add with what it built; both hold the same
 * mutex. Entries own copies of the key's bytes and names, so the key's views need only last for
 * the call.
 */
#include "engine/serial/ClassInfoCache.h"

#include <algorithm>
#include <cstring>

namespace tw::serial {

ClassInfoCache& ClassInfoCache::shared() {
    static ClassInfoCache cache;
    return cache;
}

bool ClassInfoCache::Entry::matches(const Key& key) const {
    return bytes.size() == key.bytes.size() &&
           std::memcmp(bytes.data(), key.bytes.data(), bytes.size()) == 0 &&
           std::equal(libraries.begin(), libraries.end(), key.libraries.begin(),
                      key.libraries.end());
}

std::shared_ptr<const ClassInfo> ClassInfoCache::find(const Key& key) {
    const std::lock_guard lock(mutex_);
    for (const Entry& entry : entries_) {
        if (entry.matches(key)) {
            return entry.info;
        }
    }
    return nullptr;
}

void ClassInfoCache::add(const Key& key, std::shared_ptr<const ClassInfo> info) {
    if (key.bytes.size() > kMaxBytes || key.libraries.size() > kMaxLibraries) {
        return;
    }
    // Copied before locking, so other threads do not wait for these allocations.
    Entry entry{{key.bytes.begin(), key.bytes.end()},
                {key.libraries.begin(), key.libraries.end()},
                std::move(info)};
    const std::lock_guard lock(mutex_);
    // Two threads can miss the same key and both build it; the first entry stays.
    for (const Entry& known : entries_) {
        if (known.matches(key)) {
            return;
        }
    }
    if (entries_.size() < kCapacity) {
        entries_.push_back(std::move(entry));
    } else {
        // A full cache overwrites slots 0 to 63 in turn; holders of the old info keep it alive
        // through their shared_ptr.
        entries_[next_] = std::move(entry);
        next_ = (next_ + 1) % kCapacity;
    }
}

} // namespace tw::serial
