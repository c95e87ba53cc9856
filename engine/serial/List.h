#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace tw::serial {

// The platform's generic list as its serialiser sees it: the entries (any of which may be
// absent), the capacity of the item array behind them and a change counter. A list built by
// adds grows its capacity 0, 4, 8, 16, ... and counts one change per add; a list restored from
// a file keeps the capacity and counter it had, so it is written back exactly as it was read.
// Changing an entry in place is not a change of the list, as on the platform, where entries
// are references.
template <class T> class List {
public:
    List() = default;

    // A capacity below the number of entries cannot be stored; it is raised to that number.
    static List restored(std::vector<std::optional<T>> entries, std::int32_t capacity,
                         std::int32_t version) {
        List list;
        list.entries_ = std::move(entries);
        const auto count = static_cast<std::int32_t>(list.entries_.size());
        list.capacity_ = capacity < count ? count : capacity;
        list.version_ = version;
        return list;
    }

    void add(std::optional<T> entry) {
        if (size() == static_cast<std::size_t>(capacity_)) {
            capacity_ = capacity_ == 0 ? kFirstCapacity : capacity_ * 2;
        }
        entries_.push_back(std::move(entry));
        // The counter wraps like the platform's unchecked one.
        version_ = static_cast<std::int32_t>(static_cast<std::uint32_t>(version_) + 1u);
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    std::int32_t capacity() const { return capacity_; }
    std::int32_t version() const { return version_; }

    // The entry at `index`, or nullptr when there is no such index or the slot is absent.
    T* entry(std::size_t index) {
        return index < entries_.size() && entries_[index] ? &*entries_[index] : nullptr;
    }
    const T* entry(std::size_t index) const {
        return index < entries_.size() && entries_[index] ? &*entries_[index] : nullptr;
    }

    std::optional<T>& operator[](std::size_t index) {
        assert(index < entries_.size());
        return entries_[index];
    }
    const std::optional<T>& operator[](std::size_t index) const {
        assert(index < entries_.size());
        return entries_[index];
    }

    auto begin() { return entries_.begin(); }
    auto end() { return entries_.end(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    bool operator==(const List&) const = default;

private:
    static constexpr std::int32_t kFirstCapacity = 4;

    std::vector<std::optional<T>> entries_;
    std::int32_t capacity_ = 0;
    std::int32_t version_ = 0;
};

} // namespace tw::serial
