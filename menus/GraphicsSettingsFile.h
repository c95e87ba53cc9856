#pragma once

#include "engine/render/RenderQuality.h"

#include <optional>
#include <string_view>

namespace tw {

class Engine;

namespace menus {

// The player's graphics choices live in the data folder's settings file, beside the save file
// (whose format is fixed): {"quality": "low" | "medium" | "high", "renderScale": 0.5 .. 1}.
inline constexpr std::string_view kSettingsFileName = "settings.json";

// What the file holds; a missing or damaged file, or a value out of place, says nothing.
struct SavedGraphics {
    std::optional<render::QualityPreset> quality;
    std::optional<float> renderScale;
};
SavedGraphics readGraphicsSettings(Engine& engine);

// Sets the engine's QualitySettings: `chosen` when given, else the file's quality, else
// `fallback`; the file's render scale only goes with the file's own quality.
void applyGraphicsSettings(Engine& engine, std::optional<render::QualityPreset> chosen,
                           render::QualityPreset fallback);

// Writes the engine's choices to the settings file, keeping whatever else it holds; a failure
// is logged and the game goes on with the choice it made.
void saveGraphicsSettings(Engine& engine);

} // namespace menus
} // namespace tw
