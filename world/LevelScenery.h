#pragma once

#include "engine/core/Component.h"
#include "engine/core/FieldTraits.h"
#include "world/Scenery.h"
#include "world/SceneryMeshes.h"

#include <vector>

namespace tw {

// One region of the map and the nature it grows (per hectare of suitable ground).
struct SceneryRegion {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    float trees = 0.0f;
    float coniferShare = 0.5f;
    float bushes = 0.0f;
    float rocks = 0.0f;
    float clumping = 0.5f;

    static void describe(StructFields<SceneryRegion>& f);
};

// Dresses the level terrain when the scene loads: woods, bushes and rocks scattered over each
// region by the terrain's seed, a base at both ends of every level's route with a signpost at
// its start, fences along the start's stretch and plank fords where routes cross the river.
// Nothing solid stands on a route, a patrol loop or near a level's points (see world/Scenery.h);
// trees, rocks and the bases' pieces have colliders within reach of them, the rest is only
// seen. Put it on the terrain's object after LevelTerrain, which it reads.
class LevelScenery : public Component {
    TW_COMPONENT(LevelScenery)
public:
    static void describe(TypeBuilder<LevelScenery>& t);

    std::vector<SceneryRegion> regions;
    // How far each layer is drawn: trees, rocks and bases; bushes; small things.
    float farViewDistance = 700.0f;
    float bushViewDistance = 110.0f;
    float smallViewDistance = 160.0f;

    // Everything placed, colliders or not, in the order made; empty before the scene woke.
    const std::vector<scenery::Placement>& placements() const { return placements_; }

    // What must stay clear in the scene as it stands (routes, patrol loops, level points).
    static scenery::KeepClear keepClear(Engine& engine);

protected:
    void awake() override;

private:
    void build();
    void addVisuals(scenery::Season season);
    void addColliders();

    std::vector<scenery::Placement> placements_;
};

} // namespace tw
