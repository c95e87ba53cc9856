#pragma once

#include "core/MConstants.h"
#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "engine/core/Math.h"
#include "world/SceneryMeshes.h"

#include <vector>

namespace tw {

class LevelTerrain;
class LevelsManager;
class Light;
class RenderSettings;

// One season's (or the night's) look: sky, fog, light and the terrain's palette.
struct LevelPalette {
    Color skyZenith{0.22f, 0.42f, 0.78f, 1.0f};
    Color skyHorizon{0.68f, 0.78f, 0.9f, 1.0f};
    Color skyGround{0.42f, 0.4f, 0.36f, 1.0f};
    Color fogColor{0.68f, 0.74f, 0.78f, 1.0f};
    float fogStartDistance = 180.0f;
    float fogEndDistance = 900.0f;
    Color ambientLight{0.42f, 0.44f, 0.46f, 1.0f};
    Color sunColor{1.0f, 0.97f, 0.9f, 1.0f};
    float sunIntensity = 1.1f;
    Vec3 sunAngles{50.0f, -35.0f, 0.0f}; // Euler degrees
    Color grassColor{0.33f, 0.42f, 0.2f, 1.0f};
    Color rockColor{0.5f, 0.46f, 0.4f, 1.0f};
    Color trackColor{0.52f, 0.42f, 0.3f, 1.0f};
    Color sandColor{0.62f, 0.56f, 0.42f, 1.0f};
    Color waterColor{0.18f, 0.36f, 0.45f, 0.75f};
    bool snow = false;
    // Which look the trees and bushes take.
    scenery::Season season = scenery::Season::Summer;
    // Vehicles drive with their headlights on.
    bool headlights = false;

    static void describe(StructFields<LevelPalette>& f);
};

// Gives the level being played its season: the palette of its environment (`lvlEnv`), or the
// night's on the night levels, applied to the sky, fog, sun and terrain colours before the
// terrain is built, with snow on the snowy looks. Put it on an object ahead of the terrain's.
// Free mode plays in the first look.
class LevelLook : public Component {
    TW_COMPONENT(LevelLook)
public:
    static void describe(TypeBuilder<LevelLook>& t);

    static inline Handle<LevelLook> instance;

    Handle<LevelsManager> levels;
    Handle<RenderSettings> settings;
    Handle<Light> sun;
    Handle<LevelTerrain> terrain;
    Handle<SceneObject> snow;
    // One per environment, in the order of MConstants::LVL_ENV.
    std::vector<LevelPalette> looks;
    LevelPalette night;
    std::vector<int> nightLevels;

    // The palette for a run: the night's for a night level in level mode, else the look of
    // `environment`; null when `looks` has no entry for it.
    static const LevelPalette* choose(const LevelLook& look, MConstants::GAME_MODES mode,
                                      int levelNumber, MConstants::LVL_ENV environment);

    // The palette applied, or null before it was or without one.
    const LevelPalette* applied() const { return applied_; }

protected:
    void awake() override;

private:
    const LevelPalette* applied_ = nullptr;
};

} // namespace tw
