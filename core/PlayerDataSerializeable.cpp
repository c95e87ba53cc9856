/*
 * Turns the stored numbers, which count from 1, into numbers that fit the current lists, and looks
 * up vehicles and environments by number. The number getters pass a stored field and its count
 * through clampNumber; the lookups go through entryOf, which refuses a number below 1 instead of
 * clamping it.
 */
#include "core/PlayerDataSerializeable.h"

#include "core/MConstants.h"

#include <algorithm>
#include <limits>

namespace tw {

namespace {

std::int32_t clampNumber(std::int32_t number, std::int32_t count) {
    // std::clamp needs an upper bound not below the lower one, so a count of 0 is raised to 1.
    // With 5 vehicles, 9 gives 5 and 0 gives 1; with none, any number gives 1.
    return std::clamp(number, 1, std::max(count, 1));
}

template <class T> std::int32_t countOf(const std::optional<serial::List<T>>& list) {
    if (!list) {
        return 0;
    }
    // Capped before the cast, so a huge size cannot turn negative.
    return static_cast<std::int32_t>(
        std::min<std::size_t>(list->size(), std::numeric_limits<std::int32_t>::max()));
}

template <class T, class List> T* entryOf(List& list, std::int32_t number) {
    if (!list || number < 1) {
        return nullptr;
    }
    // Number 1 is index 0. The check above keeps 0 from wrapping round to a huge index.
    return list->entry(static_cast<std::size_t>(number) - 1);
}

} // namespace

std::int32_t PlayerDataSerializeable::vehicleCount() const {
    return countOf(CarsList);
}

std::int32_t PlayerDataSerializeable::environmentCount() const {
    return countOf(envioronmentList);
}

std::int32_t PlayerDataSerializeable::selectedVehicleNumber() const {
    return clampNumber(CurrentSelectedVehicle, vehicleCount());
}

std::int32_t PlayerDataSerializeable::lastUnlockedVehicleNumber() const {
    return clampNumber(LastUnlockedVehicle, vehicleCount());
}

std::int32_t PlayerDataSerializeable::environmentNumber() const {
    return clampNumber(CurrentEnvironment, environmentCount());
}

std::int32_t PlayerDataSerializeable::selectedLevelNumber() const {
    return clampNumber(currentSelectLevel, kLevelCount);
}

std::int32_t PlayerDataSerializeable::lastUnlockedLevelNumber() const {
    return clampNumber(LastUnlockedLevel, kLevelCount);
}

PlayerCar* PlayerDataSerializeable::vehicle(std::int32_t number) {
    return entryOf<PlayerCar>(CarsList, number);
}

const PlayerCar* PlayerDataSerializeable::vehicle(std::int32_t number) const {
    return entryOf<const PlayerCar>(CarsList, number);
}

PlayerEnvironment* PlayerDataSerializeable::environment(std::int32_t number) {
    return entryOf<PlayerEnvironment>(envioronmentList, number);
}

const PlayerEnvironment* PlayerDataSerializeable::environment(std::int32_t number) const {
    return entryOf<const PlayerEnvironment>(envioronmentList, number);
}

} // namespace tw
