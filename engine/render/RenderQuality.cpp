/*
 * Turns a quality preset into the numbers used for drawing, converts presets to and from names,
 * and picks a default from the renderer's name.
 */
#include "engine/render/RenderQuality.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <string>

namespace tw::render {

namespace {

// Indexed by the value of QualityPreset, so the order must match the enum.
constexpr std::array<std::string_view, 3> kNames = {"low", "medium", "high"};

} // namespace

RenderQuality qualityFor(QualityPreset preset) {
    switch (preset) {
    case QualityPreset::Low:
        // Values follow the field order of RenderQuality. A scale of 0.5 draws a 1920 by 1080 view
        // at 960 by 540.
        return {3.0f, 0.5f, 2.0f, 0};
    case QualityPreset::Medium:
        return {3.0f, 0.75f, 0.0f, 0};
    case QualityPreset::High:
        break;
    }
    return {kDetailPixelError, 1.0f, 0.0f, 2};
}

std::string_view qualityName(QualityPreset preset) {
    return kNames[static_cast<std::size_t>(preset)];
}

// The match is exact and case-sensitive, so "High" gives nullopt.
std::optional<QualityPreset> qualityFromName(std::string_view name) {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
        if (kNames[i] == name) {
            return static_cast<QualityPreset>(i);
        }
    }
    return std::nullopt;
}

QualityPreset defaultQuality(std::string_view glRenderer) {
    std::string lower(glRenderer);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    for (const std::string_view software : {"llvmpipe", "softpipe", "software"}) {
        if (lower.find(software) != std::string::npos) {
            return QualityPreset::Medium;
        }
    }
    return QualityPreset::High;
}

void QualitySettings::choose(QualityPreset preset) {
    preset_ = preset;
    // Replaces the render scale too, so a custom scale has to be set after choosing.
    quality_ = qualityFor(preset);
}

void QualitySettings::setRenderScale(float scale) {
    // A NaN would pass through clamp, as its comparisons are all false.
    if (!std::isnan(scale)) {
        quality_.renderScale = std::clamp(scale, kMinRenderScale, kMaxRenderScale);
    }
}

} // namespace tw::render
