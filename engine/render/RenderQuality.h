#pragma once

#include "engine/core/EnginePart.h"
#include "engine/render/ViewMath.h"

#include <optional>
#include <string_view>

namespace tw {
class Engine;
}

namespace tw::render {

// The picture a player picks for their machine: high is the full look, medium and low trade
// detail far away and pixels for frames a software renderer can keep up with.
enum class QualityPreset { Low, Medium, High };

struct RenderQuality {
    // Coarser details take over where their outline strays from the full one by this many pixels.
    float pixelError = kDetailPixelError;
    // The 3D view is drawn at this part of the target's width and height and scaled up to it;
    // the UI is always drawn at the target's own size.
    float renderScale = 1.0f;
    // Objects whose bounds look smaller than this many pixels across are not drawn (0: all are).
    float smallestPixels = 0.0f;
    // Ground tiles at this many finest details show their pictures: on a software renderer a
    // textured pixel costs about twice a plain one, so the cheaper presets keep plain colours.
    int groundTexturedDetails = 2;
};

inline constexpr float kMinRenderScale = 0.5f;
inline constexpr float kMaxRenderScale = 1.0f;

RenderQuality qualityFor(QualityPreset preset);
std::string_view qualityName(QualityPreset preset);
std::optional<QualityPreset> qualityFromName(std::string_view name);
// Medium on a software renderer (GL_RENDERER names llvmpipe, softpipe or a "software"
// rasteriser), where every pixel and triangle is the CPU's; high on a graphics card.
QualityPreset defaultQuality(std::string_view glRenderer);

// The engine's chosen quality: the renderer reads it every frame, the settings pop-up changes it.
// Until something chooses, it is high at full scale.
class QualitySettings : public EnginePart {
public:
    explicit QualitySettings(Engine&) {}

    QualityPreset preset() const { return preset_; }
    float renderScale() const { return quality_.renderScale; }
    const RenderQuality& quality() const { return quality_; }

    // The preset with its own render scale.
    void choose(QualityPreset preset);
    // Kept within kMinRenderScale..kMaxRenderScale; a value that is not a number keeps the old.
    void setRenderScale(float scale);

private:
    QualityPreset preset_ = QualityPreset::High;
    RenderQuality quality_ = qualityFor(QualityPreset::High);
};

} // namespace tw::render
