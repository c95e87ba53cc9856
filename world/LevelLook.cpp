/*
 * Picks one palette for the run in awake and copies it into the sky settings, the sun, the terrain
 * and the snow object, skipping those whose handle is empty. The palette stays reachable through
 * applied(), from which the headlights and the scenery read their own values. That pointer leads
 * into this component's looks or night, so looks must not be resized once awake has run.
 */
#include "world/LevelLook.h"

#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "level/Level.h"
#include "level/LevelTerrain.h"
#include "level/LevelsManager.h"

#include <algorithm>

namespace tw {

void LevelPalette::describe(StructFields<LevelPalette>& f) {
    f.field("skyZenith", &LevelPalette::skyZenith)
        .field("skyHorizon", &LevelPalette::skyHorizon)
        .field("skyGround", &LevelPalette::skyGround)
        .field("fogColor", &LevelPalette::fogColor)
        .field("fogStartDistance", &LevelPalette::fogStartDistance)
        .field("fogEndDistance", &LevelPalette::fogEndDistance)
        .field("ambientLight", &LevelPalette::ambientLight)
        .field("sunColor", &LevelPalette::sunColor)
        .field("sunIntensity", &LevelPalette::sunIntensity)
        .field("sunAngles", &LevelPalette::sunAngles)
        .field("grassColor", &LevelPalette::grassColor)
        .field("rockColor", &LevelPalette::rockColor)
        .field("trackColor", &LevelPalette::trackColor)
        .field("sandColor", &LevelPalette::sandColor)
        .field("waterColor", &LevelPalette::waterColor)
        .field("snow", &LevelPalette::snow)
        .field("season", &LevelPalette::season)
        .field("headlights", &LevelPalette::headlights);
}

void LevelLook::describe(TypeBuilder<LevelLook>& t) {
    t.field("levels", &LevelLook::levels)
        .field("settings", &LevelLook::settings)
        .field("sun", &LevelLook::sun)
        .field("terrain", &LevelLook::terrain)
        .field("snow", &LevelLook::snow)
        .field("looks", &LevelLook::looks)
        .field("night", &LevelLook::night)
        .field("nightLevels", &LevelLook::nightLevels);
}

// Tests the mode first, then the night list, then the environment, and reads nothing but its
// arguments. With nightLevels holding 7, level 7 takes the night palette whatever its environment,
// while level 8 with environment number 2 takes looks[2], or null if looks has only two entries.
const LevelPalette* LevelLook::choose(const LevelLook& look, MConstants::GAME_MODES mode,
                                      int levelNumber, MConstants::LVL_ENV environment) {
    if (mode != MConstants::GAME_MODES::LEVEL) {
        return look.looks.empty() ? nullptr : &look.looks.front();
    }
    if (std::find(look.nightLevels.begin(), look.nightLevels.end(), levelNumber) !=
        look.nightLevels.end()) {
        return &look.night;
    }
    const auto index = static_cast<std::size_t>(environment);
    return index < look.looks.size() ? &look.looks[index] : nullptr;
}

void LevelLook::awake() {
    // Set before the early return below, so the component can be found even when no palette
    // applies; users of applied() have to allow for null.
    instance = this;
    // Used when there is no level list or it has no level of this number. It matters only in level
    // mode and off the night list, since choose ignores the environment otherwise.
    MConstants::LVL_ENV environment = MConstants::LVL_ENV::SUMMER_04;
    if (const LevelsManager* list = levels.get()) {
        if (const Level* level = list->level(MConstants::CurrentLevelNumber)) {
            environment = level->lvlEnv;
        }
    }
    const LevelPalette* look =
        choose(*this, MConstants::CurrentGameMode, MConstants::CurrentLevelNumber, environment);
    applied_ = look;
    // Without a palette the scene's own sky, sun, terrain colours and snow object stay as they
    // were.
    if (look == nullptr) {
        return;
    }
    if (RenderSettings* sky = settings.get()) {
        sky->skyZenith = look->skyZenith;
        sky->skyHorizon = look->skyHorizon;
        sky->skyGround = look->skyGround;
        sky->fogColor = look->fogColor;
        sky->fogStartDistance = look->fogStartDistance;
        sky->fogEndDistance = look->fogEndDistance;
        sky->ambientLight = look->ambientLight;
    }
    if (Light* light = sun.get()) {
        light->color = look->sunColor;
        light->intensity = look->sunIntensity;
        light->transform().setEulerAngles(look->sunAngles);
    }
    // The terrain bakes its colours when it is built, which is after this.
    if (LevelTerrain* ground = terrain.get()) {
        ground->grassColor = look->grassColor;
        ground->rockColor = look->rockColor;
        ground->trackColor = look->trackColor;
        ground->sandColor = look->sandColor;
        ground->waterColor = look->waterColor;
        ground->snowCover = look->snow;
    }
    if (SceneObject* flakes = snow.get()) {
        // The same flag sets the terrain's snow cover, so the two agree. False also switches the
        // object off if the scene had it on.
        flakes->setActive(look->snow);
    }
}

} // namespace tw
