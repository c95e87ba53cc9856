/*
 * Looks up one row of a constant table by number, falling back to the first row, and returns a
 * reference that stays valid for the whole run.
 */
#include "kits/vehicle/HandlingPresets.h"

#include <array>

namespace tw::kits {

namespace {

// A row's position is its setting value: 3 picks Drift, so moving rows changes what stored numbers
// select.
constexpr std::array<HandlingPreset, kHandlingPresetCount> kPresets{{
    {"Standard", 1.0f, 0.2f, 0.5f, 1.0f, 1.0f, 0.2f, true},
    {"Simulator", 1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, false},
    {"Racing", 0.9f, 0.3f, 0.8f, 1.15f, 1.1f, 0.3f, true},
    {"Drift", 1.2f, 0.0f, 0.2f, 0.95f, 0.7f, 0.0f, false},
    {"Arcade", 1.1f, 0.6f, 1.0f, 1.2f, 1.2f, 0.5f, true},
    {"Off-road", 1.0f, 0.3f, 0.9f, 1.05f, 1.05f, 0.25f, true},
}};

} // namespace

const HandlingPreset& handlingPreset(int behaviorType) {
    if (behaviorType < 0 || behaviorType >= kHandlingPresetCount) {
        behaviorType = 0;
    }
    return kPresets[static_cast<std::size_t>(behaviorType)];
}

} // namespace tw::kits
