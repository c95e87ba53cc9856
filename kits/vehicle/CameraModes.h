#pragma once

#include <array>
#include <string_view>

namespace tw::kits {

// The driving camera's views in the order "change camera" steps through them.
enum class CameraMode { TPS, FPS, WHEEL, FIXED, CINEMATIC, TOP, ORBIT };

inline constexpr int kCameraModeCount = 7;

constexpr std::array<std::string_view, kCameraModeCount> kCameraModeNames{
    "TPS", "FPS", "WHEEL", "FIXED", "CINEMATIC", "TOP", "ORBIT"};

// The switch counter after one "change camera": the next mode, the first again after the last.
// A counter already at or past the end (scenes set 7 to force the chase view) also wraps to 0.
constexpr int nextCameraSwitchCount(int count) {
    const int next = count + 1;
    return next >= kCameraModeCount || next < 0 ? 0 : next;
}

constexpr CameraMode cameraModeAt(int count) {
    return count >= 0 && count < kCameraModeCount ? static_cast<CameraMode>(count)
                                                  : CameraMode::TPS;
}

} // namespace tw::kits
