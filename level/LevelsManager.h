#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace tw {

class Level;

// Holds the levels of the level scene and activates the one being played (level mode only);
// also keeps the lap race's counts and times.
class LevelsManager : public Component {
    TW_COMPONENT(LevelsManager)
public:
    static void describe(TypeBuilder<LevelsManager>& t);

    static inline Handle<LevelsManager> instance;

    // Entry n - 1 is level n.
    std::vector<Handle<Level>> Levels;
    int currentLevelsNumbersOfLaps = 2;
    int totalVehicleReachedBeforePlayer = 0;
    int PlayerPosition = 0;
    int PlayerLaps = 0;
    float startTime = 0.0f;
    float endTime = 0.0f;
    // Scene data that no behaviour reads.
    int currentLevel = 0;
    std::vector<int> ranksList;
    std::string greenCheckPointMaterial;
    std::vector<Handle<SceneObject>> Env;
    std::vector<std::string> skyMats;
    // The next-checkpoint marker that the checkpoints move along the route.
    Handle<SceneObject> Bot;
    // The coin-burst effect of a coin pick-up.
    Handle<SceneObject> coinAnim;

    void SetStartTime();
    void SetEndTime();

    // Level `number` (from 1), or null when the list has no such entry.
    Level* level(int number) const;
    // The level numbered CurrentLevelNumber of the live manager; null without either.
    static Level* current();

protected:
    void awake() override;
};

} // namespace tw
