#pragma once

#include "engine/core/Component.h"
#include "level/TerrainShape.h"

#include <vector>

namespace tw {

// A river of the level terrain, as scene data gives it.
struct TerrainRiver {
    std::vector<Vec2> points;
    float width = 16.0f;
    float bankWidth = 24.0f;
    float waterLevel = 12.0f;
    float depth = 3.5f;
    std::vector<Vec2> fords;
    float fordLength = 22.0f;
    float fordDepth = 0.35f;

    static void describe(StructFields<TerrainRiver>& f);
};

// The one terrain of the level scene, described in scene data and built when it loads: seeded
// hills, river beds with their water, and a track carved along every level's route. It hands the
// heights to the terrain's renderer and collider on the same object (put it before them), adds
// the water volumes tagged "Water" and the border's walls, and puts every route anchor of the
// scene on the ground. A Terrain with five layers (grass, dirt, rock, sand, snow) draws the ground
// from them by the cover rules (level/GroundCover.h) in the colours here; one without gets those
// colours baked into its corners.
class LevelTerrain : public Component {
    TW_COMPONENT(LevelTerrain)
public:
    static void describe(TypeBuilder<LevelTerrain>& t);

    int seed = 1;
    float baseHeight = 20.0f;
    float hillAmplitude = 18.0f;
    float hillWavelength = 220.0f;
    int octaves = 4;
    float persistence = 0.45f;
    int columns = 501;
    int rows = 501;
    // The grid's corner (x, z); the object is moved there.
    Vec2 origin{-800.0f, -800.0f};
    float cellSize = 3.2f;
    std::vector<TerrainRiver> rivers;
    Color waterColor{0.18f, 0.36f, 0.45f, 0.75f};
    Color grassColor{0.33f, 0.42f, 0.2f, 1.0f};
    Color rockColor{0.5f, 0.46f, 0.4f, 1.0f};
    Color trackColor{0.52f, 0.42f, 0.3f, 1.0f};
    Color sandColor{0.62f, 0.56f, 0.42f, 1.0f};
    Color snowColor{0.9f, 0.92f, 0.96f, 1.0f};
    // Heights from which the grass gives way to rock.
    float rockFrom = 30.0f;
    float rockTo = 45.0f;
    // Snow on the ground wherever it is flat enough to lie (a winter look sets it).
    bool snowCover = false;
    // The border: a ridge this wide and high along the grid's edge, with a rock wall on its crest
    // that nothing crosses. No border at a width of 0.
    float borderWidth = 0.0f;
    float borderHeight = 0.0f;

    static inline Handle<LevelTerrain> instance;

    // The built heights; empty before the terrain has woken.
    const level::HeightGrid& grid() const { return grid_; }
    float heightAt(float x, float z) const { return grid_.heightAt(x, z); }

protected:
    void awake() override;

private:
    void build();
    void addWater();
    void addBorderWalls();
    void placeAnchors();

    level::HeightGrid grid_;
};

} // namespace tw
