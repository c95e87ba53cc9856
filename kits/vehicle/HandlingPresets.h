#pragma once

#include <string_view>

namespace tw::kits {

// How much the car helps its driver: one preset per value of the global driving-behaviour
// setting.
struct HandlingPreset {
    std::string_view name;
    float steerSensitivity; // scales the steering lock
    float steerHelper;      // 0..1: share of sideways sliding taken out per second
    float tractionHelper;   // 0..1: how hard drive is cut on a spinning wheel
    float gripScale;        // sideways grip of every tyre
    float rearGripScale;    // and on top of that of the rear tyres (below 1 lets the tail out)
    float yawDamping;       // 0..1: spin taken out per second at speed
    bool antiLock;          // releases a locked wheel's brake
};

inline constexpr int kHandlingPresetCount = 6;

// Values outside 0..5 read as 0.
const HandlingPreset& handlingPreset(int behaviorType);

} // namespace tw::kits
