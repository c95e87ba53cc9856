/*
 * Checks the generated scenery twice: first the generator functions on a small terrain, then the
 * finished placements in the full level scene. SmallWorld holds a height grid, the features to
 * keep clear and the planting regions. Its scatter() turns these into a clearance map and a list
 * of placements, which the tests measure against the same inputs. The level tests share one loaded
 * GameScene for the whole suite and only read from it. Ground positions are Vec2 with the world's
 * z in y, so each placement's x and z are repacked before distances are taken.
 */
#include "world/Scenery.h"

#include "../level/LevelTestScene.h"
#include "engine/render/MadeMeshes.h"
#include "engine/render/MeshScatter.h"
#include "level/Level.h"
#include "level/LevelRoute.h"
#include "level/LevelTerrain.h"
#include "level/LevelsManager.h"
#include "world/LevelScenery.h"
#include "world/SceneryMeshes.h"

#include <algorithm>
#include <array>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <vector>

namespace tw {
namespace {

using scenery::Placement;
using scenery::PropKind;

// A small terrain of gentle hills with one straight track along Z at x = 0.
struct SmallWorld {
    level::HeightGrid grid;
    scenery::KeepClear keep;
    std::vector<scenery::Region> regions;

    SmallWorld() {
        // The same points serve twice: the terrain is built around the track, and the keep-clear
        // line below follows it, so the two cannot drift apart.
        level::TrackPath track;
        track.points = {{0.0f, -300.0f}, {0.0f, 300.0f}};
        // 241 samples at 3.2 apart make 240 steps, so the grid runs from -384 to +384 and covers
        // exactly the square that the two regions share.
        grid = level::buildTerrain({241, 241, Vec2(-384.0f), 3.2f},
                                   {5, 20.0f, 6.0f, 200.0f, 3, 0.45f}, std::span(&track, 1), {});
        // The 14 is measured from the line to its edge on either side, so clearance is zero at x =
        // 14 and x = -14.
        keep.lines.push_back({track.points, 14.0f, false});
        keep.points.push_back({Vec2(150.0f, 150.0f), 20.0f});
        // The regions meet at x = 0 and differ only in the fourth value, 0.9 against 0.1. That
        // alone has to turn the west into conifers and the east into broadleaves.
        regions.push_back({Vec2(-384.0f), Vec2(0.0f, 384.0f), 30.0f, 0.9f, 20.0f, 6.0f, 0.3f});
        regions.push_back({Vec2(0.0f, -384.0f), Vec2(384.0f), 30.0f, 0.1f, 20.0f, 6.0f, 0.3f});
    }

    std::vector<Placement> scatter(std::uint32_t seed) const {
        // The map is built anew on each call, so changes a test makes to keep are picked up. It is
        // passed by pointer and has to live until scatterNature returns.
        const scenery::ClearanceMap clearance(grid, keep);
        return scenery::scatterNature({&grid, regions, &clearance, seed});
    }
};

bool samePlacements(const std::vector<Placement>& a, const std::vector<Placement>& b) {
    // The size check must come first: std::equal is given no end for b and would read past it if b
    // were shorter. Order counts, and the floats are compared exactly, because the same seed must
    // repeat bit for bit.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](const Placement& x, const Placement& y) {
               return x.kind == y.kind && x.position == y.position && x.scale == y.scale &&
                      x.variant == y.variant && x.solid == y.solid;
           });
}

TEST(SceneryTest, TheClearanceMapMeasuresFromEachFeaturesEdge) {
    const SmallWorld world;
    const scenery::ClearanceMap clearance(world.grid, world.keep);
    // Clearance is signed: negative inside a feature, zero at its edge and positive outside.
    EXPECT_LT(clearance.at({0.0f, 0.0f}), 0.0f) << "on the track";
    EXPECT_NEAR(clearance.at({40.0f, 0.0f}), 40.0f - 14.0f, 4.0f);
    // This spot is 10 from the point's centre, inside its radius of 20.
    EXPECT_LT(clearance.at({150.0f, 160.0f}), 0.0f) << "inside the point's room";
    // The track's edge is really 286 away here, but the map stops counting at 160.
    EXPECT_NEAR(clearance.at({-300.0f, 0.0f}), 160.0f, 4.0f) << "held at the map's reach";
}

TEST(SceneryTest, TheSameSeedGrowsTheSameWorldAndAnotherSeedAnother) {
    const SmallWorld world;
    const std::vector<Placement> a = world.scatter(11);
    // Two empty lists would also compare equal, so the scatter must first prove that it grew
    // something.
    ASSERT_GT(a.size(), 100u);
    EXPECT_TRUE(samePlacements(a, world.scatter(11)));
    EXPECT_FALSE(samePlacements(a, world.scatter(12)));
}

TEST(SceneryTest, NothingSolidStandsOnTheTrackOrAtTheLevelsPoints) {
    const SmallWorld world;
    for (const Placement& p : world.scatter(3)) {
        const Vec2 at(p.position.x, p.position.z);
        const float fromTrack = scenery::distanceToLine(world.keep.lines[0].points, false, at);
        if (scenery::solidKind(p.kind)) {
            // The prop's whole footprint must stay off the track, not just its centre. With a
            // footprint of 1.5 and a scale of 2 it has to stand at least 17 from the line, less
            // 0.01 for rounding.
            EXPECT_GE(fromTrack, 14.0f + scenery::footprint(p.kind) * p.scale - 0.01f)
                << "a solid prop at " << at.x << ", " << at.y;
            EXPECT_GE(glm::length(at - Vec2(150.0f)), 20.0f);
        } else {
            // Props that are not solid may stand on the verge between 6 and 14, but no closer to
            // the line.
            EXPECT_GE(fromTrack, 6.0f) << "a bush on the track itself";
        }
        EXPECT_NEAR(p.position.y, world.grid.heightAt(at.x, at.y), 1.0f) << "on the ground";
    }
}

TEST(SceneryTest, EachRegionGrowsItsOwnMix) {
    const SmallWorld world;
    std::array<int, 2> conifers{};
    std::array<int, 2> broadleaves{};
    for (const Placement& p : world.scatter(5)) {
        // The regions share the border x = 0, so the sign of x tells which one a prop grew in.
        const int region = p.position.x < 0.0f ? 0 : 1;
        conifers[static_cast<std::size_t>(region)] += p.kind == PropKind::Conifer ? 1 : 0;
        broadleaves[static_cast<std::size_t>(region)] += p.kind == PropKind::Broadleaf ? 1 : 0;
    }
    // A factor of three is far below the nine to one that 0.9 against 0.1 suggests, which leaves
    // room for chance.
    EXPECT_GT(conifers[0], broadleaves[0] * 3) << "the western region is a pine wood";
    EXPECT_GT(broadleaves[1], conifers[1] * 3) << "the eastern one a broadleaf wood";
    SmallWorld bare;
    // With all three densities at zero nothing may grow, even though the two mix values are not
    // zero.
    bare.regions = {{Vec2(-384.0f), Vec2(384.0f), 0.0f, 0.5f, 0.0f, 0.0f, 0.5f}};
    EXPECT_TRUE(bare.scatter(5).empty());
}

TEST(SceneryTest, ABaseStandsBesideTheRoutesEndOnItsRoomierSide) {
    SmallWorld world;
    // Something at the track's left: the camp goes right (+X for a route heading +Z).
    world.keep.points.push_back({Vec2(-30.0f, -200.0f), 25.0f});
    // The map has to be built after the extra point is added, or the left side would still look
    // free.
    const scenery::ClearanceMap clearance(world.grid, world.keep);
    const std::vector<Placement> camp =
        scenery::baseCamp(world.grid, clearance, {0.0f, -200.0f}, {0.0f, 1.0f}, 1, true);
    std::set<PropKind> kinds;
    for (const Placement& p : camp) {
        kinds.insert(p.kind);
        EXPECT_GT(p.position.x, 0.0f);
        // Only solid props are held to the clearance; the others may reach into a kept area.
        if (p.solid) {
            EXPECT_GE(clearance.at({p.position.x, p.position.z}), 0.0f);
        }
    }
    // One of each kind is enough; how many there are and where they stand is left open.
    for (const PropKind k : {PropKind::Tent, PropKind::Hut, PropKind::Sandbags, PropKind::Crates,
                             PropKind::FlagPole, PropKind::Signpost}) {
        EXPECT_TRUE(kinds.contains(k)) << static_cast<int>(k);
    }
}

TEST(SceneryTest, AFordsPlanksLieAcrossTheTrackOnTheBed) {
    const std::vector<Placement> ford =
        scenery::plankFord({10.0f, 5.0f}, {1.0f, 0.0f}, 24.0f, 8.0f, 10.5f);
    int planks = 0;
    for (const Placement& p : ford) {
        EXPECT_FALSE(p.solid);
        EXPECT_FLOAT_EQ(p.position.y, 10.5f);
        if (p.kind == PropKind::Plank) {
            ++planks;
            EXPECT_NEAR(p.position.z, 5.0f, 1e-4f) << "on the track's line";
            // Half the length of 24, with a small allowance for rounding.
            EXPECT_LE(std::fabs(p.position.x - 10.0f), 12.0f + 1e-4f);
        } else {
            // Half the width of 8 plus 0.8, on either side of the track's line.
            EXPECT_NEAR(std::fabs(p.position.z - 5.0f), 4.8f, 1e-4f) << "posts at the edges";
        }
    }
    // 49 planks are what 48 gaps of 0.5 give along a length of 24 when both ends carry one.
    EXPECT_EQ(planks, 49);
}

TEST(SceneryTest, EveryLookOfEveryKindHasAMeshWithCoarserDetails) {
    // The meshes are looked up by name below, so they have to be registered first.
    scenery::registerSceneryMeshes();
    for (int k = 0; k < scenery::kPropKinds; ++k) {
        const auto kind = static_cast<PropKind>(k);
        for (const auto season :
             {scenery::Season::Summer, scenery::Season::Autumn, scenery::Season::Winter}) {
            // The number of looks depends on both the kind and the season, so it is asked for anew
            // in each pass.
            for (int look = 0; look < scenery::lookCount(kind, season); ++look) {
                const std::string name = scenery::meshName(kind, season, look);
                const auto details = render::madeMesh(name);
                // The detail list must not be empty, because front() is taken right after this.
                ASSERT_FALSE(details.empty()) << name;
                const render::Bounds b = details.front().mesh.bounds();
                EXPECT_LE(b.min.y, 0.05f) << name << " floats";
                EXPECT_GT(b.max.y, 0.05f) << name << " is buried";
                // Keeps the declared radius honest: a mesh may exceed its kind's meshRadius by at
                // most 0.5.
                EXPECT_LE(b.radius(), scenery::meshRadius(kind) + 0.5f) << name;
                for (std::size_t d = 1; d < details.size(); ++d) {
                    // Each further detail must have fewer indices than the one before and, as
                    // checked next, take over farther away.
                    EXPECT_LT(details[d].mesh.indices.size(), details[d - 1].mesh.indices.size())
                        << name << " detail " << d;
                    EXPECT_GT(details[d].radiiAway, details[d - 1].radiiAway) << name;
                }
            }
        }
    }
}

// The level scene's own scenery: every level is in it whichever one plays.
class LevelSceneryTest : public testing::Test {
protected:
    // One scene is loaded for all tests of this suite, so none of them may change it.
    static void SetUpTestSuite() { scene_ = std::make_unique<test::GameScene>(1); }
    static void TearDownTestSuite() {
        // The scene goes first and the game state is reset after it, so nothing in the scene is
        // still alive when the state changes.
        scene_.reset();
        test::resetGameState();
    }
    static const LevelScenery& scenery() {
        return *scene_->engine().findObjectOfType<LevelScenery>(true);
    }
    static inline std::unique_ptr<test::GameScene> scene_;
};

TEST_F(LevelSceneryTest, NoPropWithAColliderStandsOnAnyLevelsRoute) {
    ASSERT_TRUE(scene_->loaded());
    const std::vector<Placement>& placed = scenery().placements();
    // With an empty list the loops below would find no offending prop and pass without checking
    // anything.
    ASSERT_GT(placed.size(), 1000u);
    const LevelsManager& levels = *LevelsManager::instance;
    // The scene was started with level 1, yet the routes of all fifteen are checked, since the
    // props of every level are there together.
    for (int n = 1; n <= 15; ++n) {
        const Level* level = levels.level(n);
        ASSERT_NE(level, nullptr) << n;
        const LevelRoute* route = level->object().getComponent<LevelRoute>();
        ASSERT_NE(route, nullptr) << n;
        int solidNear = 0;
        for (const Placement& p : placed) {
            if (!p.solid) {
                continue;
            }
            const float d =
                scenery::distanceToLine(route->points, false, {p.position.x, p.position.z});
            // The track's half width and a margin a vehicle may stray into.
            EXPECT_GE(d - scenery::footprint(p.kind) * p.scale, route->width * 0.5f + 7.0f)
                << "level " << n << ": a solid " << static_cast<int>(p.kind) << " at "
                << p.position.x << ", " << p.position.z;
            solidNear += d < 80.0f ? 1 : 0;
        }
        EXPECT_GT(solidNear, 10) << "level " << n << " is dressed along its route";
    }
}

TEST_F(LevelSceneryTest, TheFifteenRegionsDiffer) {
    // Per level region, the mix of trees, bushes and rocks it grows.
    std::set<std::array<int, 4>> mixes;
    const LevelsManager& levels = *LevelsManager::instance;
    for (int n = 1; n <= 15; ++n) {
        const LevelRoute* route = levels.level(n)->object().getComponent<LevelRoute>();
        const Vec2 start = route->points.front();
        std::array<int, 4> mix{};
        for (const Placement& p : scenery().placements()) {
            // Counts only props within 150 of the route's start, on the ground plane, as a sample
            // of the level's own region.
            if (glm::length(Vec2(p.position.x, p.position.z) - start) > 150.0f) {
                continue;
            }
            // Rocks and boulders share a slot, and any other kind gets -1 and is left out of the
            // mix.
            const int slot = p.kind == PropKind::Broadleaf ? 0
                             : p.kind == PropKind::Conifer ? 1
                             : p.kind == PropKind::Bush    ? 2
                             : p.kind == PropKind::Rock    ? 3
                             : p.kind == PropKind::Boulder ? 3
                                                           : -1;
            if (slot >= 0) {
                ++mix[static_cast<std::size_t>(slot)];
            }
        }
        // A sparse sample would say little about a region, so each level needs more than 20
        // counted props.
        EXPECT_GT(mix[0] + mix[1] + mix[2] + mix[3], 20) << "level " << n;
        mixes.insert(mix);
    }
    // The set drops duplicates, so 15 entries mean that no two levels have the same four counts.
    EXPECT_EQ(mixes.size(), 15u);
}

TEST_F(LevelSceneryTest, PropsAreDrawnInstancedByLookAndCollideWhereVehiclesReach) {
    Engine& engine = scene_->engine();
    std::size_t copies = 0;
    for (const MeshScatter* s : engine.findObjectsOfType<MeshScatter>(true)) {
        copies += s->copyCount();
        EXPECT_NE(s->meshId(), 0u);
    }
    // The copies of all scatters must add up to the number of placements, so a prop that is left
    // out or drawn twice changes the total.
    EXPECT_EQ(copies, scenery().placements().size());
    const auto solid = std::count_if(scenery().placements().begin(), scenery().placements().end(),
                                     [](const Placement& p) { return p.solid; });
    const SceneObject* colliders = nullptr;
    // The collider parent is found by its name among the scenery's direct children, so renaming it
    // makes the assertion below fail.
    for (const Transform* child : scenery().transform().children()) {
        if (child->object().name() == "SceneryColliders") {
            colliders = &child->object();
        }
    }
    ASSERT_NE(colliders, nullptr);
    // Each solid placement has to have one child here, while the props that are not solid add
    // none.
    EXPECT_EQ(static_cast<long>(colliders->transform().children().size()), solid);
    EXPECT_GT(solid, 100);
}

} // namespace
} // namespace tw
