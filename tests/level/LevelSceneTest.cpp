/*
 * Checks the game's level scene against the rules its levels must keep, and plays parts of it. The
 * LevelSceneTest cases share one loaded scene and mostly read data from it: routes, checkpoint
 * chains, river crossings, vehicles, and the level table kept in a Markdown file. The river,
 * mission and start beep tests change the course of a run, so they load a scene of their own and
 * reset the static game state afterwards.
 */
#include "LevelTestScene.h"
#include "core/MConstants.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/ShapeColliders.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "kits/vehicle/CarController.h"
#include "level/CheckPoint.h"
#include "level/HudMenuManager.h"
#include "level/Level.h"
#include "level/LevelRoute.h"
#include "level/LevelTerrain.h"
#include "level/LevelsManager.h"
#include "level/PlayerVehicleManager.h"
#include "level/ReadyToGO.h"
#include "level/TerrainShape.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace tw {
namespace {

// The level scene with level 1 loaded; every level's data is in place whether or not it plays.
class LevelSceneTest : public testing::Test {
protected:
    // One scene serves the whole suite, so whatever a test changes in it is still changed for the
    // next one.
    static void SetUpTestSuite() { scene_ = std::make_unique<test::GameScene>(1); }
    static void TearDownTestSuite() {
        scene_.reset();
        test::resetGameState();
    }
    static LevelsManager& levels() { return *LevelsManager::instance; }
    static const LevelTerrain& terrain() { return *LevelTerrain::instance; }

    // The checkpoints of a level in chain order, from its start checkpoint on.
    static std::vector<CheckPoint*> chain(Level& level) {
        // The flag true includes inactive objects, without which the levels that are not being
        // played would seem to have no checkpoints.
        std::vector<CheckPoint*> all = level.object().getComponentsInChildren<CheckPoint>(true);
        CheckPoint* at = nullptr;
        for (CheckPoint* c : all) {
            if (c->isStartPoint) {
                // Records a failure but goes on, so with two start checkpoints the chain is walked
                // from the later one.
                EXPECT_EQ(at, nullptr) << "two start checkpoints";
                at = c;
            }
        }
        std::vector<CheckPoint*> out;
        // The size limit ends the walk if the links form a ring. With 4 checkpoints in a ring it
        // stops at 5 entries, and the size check below then fails.
        while (at != nullptr && out.size() <= all.size()) {
            out.push_back(at);
            // The finish must end the walk here, because its nextPoint is the finish effect and
            // not another checkpoint.
            if (at->isFinishPoint) {
                break;
            }
            at = at->nextPoint ? at->nextPoint->getComponent<CheckPoint>() : nullptr;
        }
        // Catches checkpoints that no link reaches as well as a chain that breaks off early.
        EXPECT_EQ(out.size(), all.size()) << "checkpoints outside the chain";
        return out;
    }

    static std::unique_ptr<test::GameScene> scene_;
};

std::unique_ptr<test::GameScene> LevelSceneTest::scene_;

TEST_F(LevelSceneTest, FifteenLevelsEachWithAStartPointCamerasAndARoute) {
    ASSERT_TRUE(scene_->loaded());
    ASSERT_EQ(levels().Levels.size(), 15u);
    for (int n = 1; n <= 15; ++n) {
        Level* level = levels().level(n);
        ASSERT_NE(level, nullptr) << n;
        // Level 1 is the one being played, so it alone may be active.
        EXPECT_EQ(level->object().activeSelf(), n == 1) << n;
        ASSERT_TRUE(level->LastKnownPosition) << n;
        EXPECT_FALSE(level->CamerasList.empty()) << n;
        const LevelRoute* route = level->object().getComponent<LevelRoute>();
        ASSERT_NE(route, nullptr) << n;
        EXPECT_GE(route->points.size(), 10u) << n;
        // Placed on its route's first point, on the ground, never at the origin.
        const Vec3 start = level->LastKnownPosition->transform().position();
        // Route points are 2D, so their y is compared with the world's Z. The height is checked
        // against the terrain on its own.
        EXPECT_NEAR(start.x, route->points.front().x, 1e-3f) << n;
        EXPECT_NEAR(start.z, route->points.front().y, 1e-3f) << n;
        EXPECT_NEAR(start.y, terrain().heightAt(start.x, start.z), 1e-3f) << n;
        EXPECT_NE(start, Vec3(0.0f)) << n;
    }
}

// The map's border is a ridge a player sees and cannot cross; no level starts or drives
// within 60 m of its foot.
TEST_F(LevelSceneTest, EveryStartAndRouteStaysSixtyMetresInsideTheBorder) {
    const level::HeightGrid& grid = terrain().grid();
    ASSERT_GT(terrain().borderWidth, 0.0f);
    // distanceInside measures from the edge of the map, so the width of the ridge is taken off to
    // measure from its foot. With a border 40 m wide, a point 110 m in from the edge gives 70 and
    // passes.
    const auto inside = [&](Vec2 p) {
        return level::distanceInside(grid, p.x, p.y) - terrain().borderWidth;
    };
    for (int n = 1; n <= 15; ++n) {
        const Level& level = *levels().level(n);
        ASSERT_TRUE(level.LastKnownPosition) << n;
        const Vec3 start = level.LastKnownPosition->transform().position();
        EXPECT_GE(inside(Vec2(start.x, start.z)), 60.0f) << "start of level " << n;
        const auto& points = level.object().getComponent<LevelRoute>()->points;
        // Only the route's points are measured, not the legs between them.
        for (std::size_t i = 0; i < points.size(); ++i) {
            EXPECT_GE(inside(points[i]), 60.0f) << "level " << n << " route point " << i;
        }
    }
}

TEST_F(LevelSceneTest, EachChainRunsFromStartToFinishAlongTheRoute) {
    for (int n = 1; n <= 15; ++n) {
        Level& level = *levels().level(n);
        const std::vector<CheckPoint*> checkpoints = chain(level);
        // At the least a start, one reset checkpoint and a finish.
        ASSERT_GE(checkpoints.size(), 3u) << n;
        EXPECT_TRUE(checkpoints.back()->isFinishPoint) << n;
        // On the finish checkpoint this link holds the effect to show, which must stay inactive
        // until the finish is reached.
        ASSERT_TRUE(checkpoints.back()->nextPoint) << n;
        EXPECT_FALSE(checkpoints.back()->nextPoint->activeSelf()) << "finish effect, level " << n;
        // Starting from 0 means that even the first checkpoint must lie beyond route point 0,
        // where the vehicle is placed.
        int previous = 0;
        for (std::size_t i = 0; i < checkpoints.size(); ++i) {
            const CheckPoint& c = *checkpoints[i];
            ASSERT_TRUE(c.target) << n;
            EXPECT_NE(c.object().getComponent<BoxCollider>(), nullptr) << n;
            // All but the first and the last are reset checkpoints: of four, those with index 1
            // and 2.
            EXPECT_EQ(c.isResetPoint, i > 0 && i + 1 < checkpoints.size()) << n << " / " << i;
            const auto* anchor = c.object().getComponent<RouteAnchor>();
            ASSERT_NE(anchor, nullptr);
            // The anchors must rise strictly along the chain. Two checkpoints on the same route
            // point fail, as does one that lies behind the one before it.
            EXPECT_GT(anchor->point, previous) << "level " << n << " checkpoint " << i;
            previous = anchor->point;
        }
        // The route goes on past the finish, so a vehicle drives through it at speed.
        const LevelRoute& route = *level.object().getComponent<LevelRoute>();
        // previous now holds the finish's anchor, and at least three route points must follow it.
        // On a route of 20 points, whose last index is 19, the finish may be at 16 at the latest.
        EXPECT_LE(previous + 3, static_cast<int>(route.points.size()) - 1) << n;
    }
}

TEST_F(LevelSceneTest, RoutesCrossTheRiverOnlyAtFords) {
    ASSERT_EQ(terrain().rivers.size(), 1u);
    const TerrainRiver& river = terrain().rivers[0];
    std::vector<int> fordUse(river.fords.size(), 0);
    // Returns the point where segment ab crosses segment cd, or nothing if they do not cross. Each
    // pair of ends must lie on opposite sides of the other segment.
    const auto crossing = [](Vec2 a, Vec2 b, Vec2 c, Vec2 d) -> std::optional<Vec2> {
        // Twice the signed area of the triangle o, p, q: its sign tells on which side of the line
        // through o and p the point q lies.
        const auto cross = [](Vec2 o, Vec2 p, Vec2 q) {
            return (p.x - o.x) * (q.y - o.y) - (p.y - o.y) * (q.x - o.x);
        };
        const float d1 = cross(c, d, a), d2 = cross(c, d, b);
        const float d3 = cross(a, b, c), d4 = cross(a, b, d);
        if ((d1 > 0) == (d2 > 0) || (d3 > 0) == (d4 > 0)) {
            return std::nullopt;
        }
        // The distances of a and b from the line cd are in proportion to d1 and d2. With d1 = 3
        // and d2 = -1 the crossing is 3 / 4 of the way from a to b. The signs differ at this
        // point, so the divisor cannot be zero.
        return a + (b - a) * (d1 / (d1 - d2));
    };
    for (int n = 1; n <= 15; ++n) {
        const LevelRoute& route = *levels().level(n)->object().getComponent<LevelRoute>();
        for (std::size_t i = 1; i < route.points.size(); ++i) {
            for (std::size_t j = 1; j < river.points.size(); ++j) {
                const auto at = crossing(route.points[i - 1], route.points[i], river.points[j - 1],
                                         river.points[j]);
                if (!at) {
                    continue;
                }
                bool atFord = false;
                for (std::size_t f = 0; f < river.fords.size(); ++f) {
                    // A crossing must be within a quarter of the ford's length from the ford's own
                    // point: for a length of 40, closer than 10.
                    if (glm::length(*at - river.fords[f]) < river.fordLength * 0.25f) {
                        atFord = true;
                        ++fordUse[f];
                    }
                }
                EXPECT_TRUE(atFord)
                    << "level " << n << " crosses the river at " << at->x << ", " << at->y;
            }
        }
        // Away from its crossings a route keeps clear of the water's banks.
        for (const Vec2& p : route.points) {
            // The distance is to the line along the river's middle, so half the width and the
            // whole bank have to be cleared. Points within 60 m of a ford are let off, since a
            // route must come down to the water there.
            const float d = level::projectOnLine(river.points, p).distance;
            bool nearFord = false;
            for (const Vec2& f : river.fords) {
                nearFord = nearFord || glm::length(p - f) < 60.0f;
            }
            if (!nearFord) {
                EXPECT_GT(d, river.width * 0.5f + river.bankWidth) << "level " << n;
            }
        }
    }
    for (std::size_t f = 0; f < fordUse.size(); ++f) {
        // The count is taken over all 15 levels together. A new route over a ford already in use
        // fails here, and so does a ford that no route uses.
        EXPECT_EQ(fordUse[f], 1) << "ford " << f;
    }
}

// The HUD's flash, restarted at each countdown step and pick-up, fades out in 0.6 s and never
// catches the touches meant for the buttons under it.
TEST_F(LevelSceneTest, TheHudFlashFadesOutEachTimeItIsShown) {
    Harness& h = scene_->harness();
    auto* ready = h.engine().findObjectOfType<ReadyToGO>();
    ASSERT_NE(ready, nullptr);
    SceneObject* flash = ready->blackImage.get();
    ASSERT_NE(flash, nullptr);
    auto* image = flash->getComponent<ui::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_FALSE(image->raycastTarget);
    // The second round shows that the fade starts again from full strength rather than staying at
    // the zero where the first one ended.
    for (int shown = 0; shown < 2; ++shown) {
        // Switching it off first makes the next call a real activation, which is what restarts the
        // fade.
        flash->setActive(false);
        flash->setActive(true);
        h.step();
        EXPECT_NEAR(image->color.a, 0.35f, 0.02f);
        // One step of 0.02 s and this 0.28 s make 0.3 s, half of the 0.6 s fade, so the alpha is
        // half of 0.35, or 0.175. The next 0.4 s takes it to 0.7 s, past the end, where the alpha
        // must be exactly zero.
        h.runFor(0.28);
        EXPECT_NEAR(image->color.a, 0.175f, 0.02f);
        h.runFor(0.4);
        EXPECT_EQ(image->color.a, 0.0f);
    }
    // The scene is shared by the suite, so the flash is not left switched on.
    flash->setActive(false);
}

TEST_F(LevelSceneTest, TheVehicleTemplatesAreInTheGamesOrder) {
    const PlayerVehicleManager& vehicles = *PlayerVehicleManager::instance;
    const char* names[] = {"PlainTruck", "PickUpTruck", "Tank", "ModelTruck", "ArmyTruck"};
    // Checked before the loop, because an index past the end of the vector would be read
    // otherwise. Vehicles are told apart by their place in this list, so the order matters as much
    // as the names.
    ASSERT_EQ(vehicles.selectableVehicles.size(), std::size(names));
    for (std::size_t i = 0; i < std::size(names); ++i) {
        ASSERT_TRUE(vehicles.selectableVehicles[i]);
        EXPECT_EQ(vehicles.selectableVehicles[i]->object().name(), names[i]);
    }
    EXPECT_TRUE(vehicles.miniMap);
    EXPECT_TRUE(vehicles.PauseMenu);
    EXPECT_TRUE(vehicles.fireBtn);
    EXPECT_TRUE(vehicles.Coins);
}

// A row of the level table: | level | vehicle | ... as in scenes/LEVELS.md.
struct TableRow {
    // Zero stands for a level with no time limit.
    float limit = 0.0f;
    bool survival = false;
    int goods = 0;
    bool pickUp = false;
};

// Collects the rows of the level table, keyed by level number. If the file cannot be opened the
// map stays empty, which the caller's size check reports.
std::map<int, TableRow> readLevelTable() {
    std::ifstream in(TARNWHEEL_SOURCE_DIR "/scenes/LEVELS.md");
    std::map<int, TableRow> rows;
    std::string line;
    bool inTable = false;
    while (std::getline(in, line)) {
        // rfind with position 0 matches only at the start of the line, so this is a test for a
        // prefix.
        if (line.rfind("| Level |", 0) == 0) {
            inTable = true;
            continue;
        }
        if (!inTable || line.rfind("|---", 0) == 0) {
            continue;
        }
        // The first line that does not start with a bar ends the table, so other tables in the
        // file are passed over unless they have the same heading.
        if (line.empty() || line[0] != '|') {
            inTable = false;
            continue;
        }
        std::vector<std::string> cells;
        // The leading bar is dropped, otherwise an empty cell would come first and shift every
        // column by one. For "| 3 | Tank |" the cells are "3" and "Tank": the closing bar adds
        // none.
        std::stringstream split(line.substr(1));
        std::string cell;
        while (std::getline(split, cell, '|')) {
            const auto b = cell.find_first_not_of(' ');
            const auto e = cell.find_last_not_of(' ');
            // Trims the spaces around the cell. A cell of nothing but spaces has no first
            // character to find and becomes an empty string.
            cells.push_back(b == std::string::npos ? "" : cell.substr(b, e - b + 1));
        }
        // Level, vehicle, mission, goods, pick-up, limit, survival, ...
        TableRow row;
        // at and stoi throw if a row is too short or its number is not a number, so a malformed
        // row fails the test.
        row.goods = std::stoi(cells.at(3));
        row.pickUp = cells.at(4).rfind("on", 0) == 0;
        // A dash in the table means no limit. It is the long dash, so a plain hyphen would go to
        // stof and throw.
        row.limit = cells.at(5) == "—" ? 0.0f : std::stof(cells.at(5));
        row.survival = cells.at(6) == "yes";
        // A level listed twice keeps its last row, and the table then has fewer than 15 entries.
        rows[std::stoi(cells.at(0))] = row;
    }
    return rows;
}

TEST_F(LevelSceneTest, TheLevelTableMatchesTheSceneData) {
    const std::map<int, TableRow> table = readLevelTable();
    ASSERT_EQ(table.size(), 15u);
    int timed = 0;
    int survival = 0;
    for (const auto& [n, row] : table) {
        const Level& level = *levels().level(n);
        // The table has no column of its own for this flag: a level must be timed exactly when it
        // has a limit.
        EXPECT_EQ(level.isTimedMission, row.limit > 0.0f) << n;
        EXPECT_FLOAT_EQ(level.time, row.limit) << n;
        EXPECT_EQ(level.isSurvivalMission, row.survival) << n;
        EXPECT_EQ(static_cast<int>(level.goodType), row.goods) << n;
        EXPECT_EQ(level.isPickUpLevel, row.pickUp) << n;
        // The mission text must have been replaced by one of the level's own.
        EXPECT_NE(level.MissionInfo, "Mission Statement") << n;
        timed += level.isTimedMission ? 1 : 0;
        survival += level.isSurvivalMission ? 1 : 0;
    }
    EXPECT_GT(timed, survival);
    EXPECT_GE(survival, 1);
}

struct WaterCase {
    const char* what;
    // World X and Z. The height comes from the terrain when the vehicle is placed.
    Vec2 at;   // where the vehicle is dropped
    bool lost; // the run ends there
};

class RiverTest : public testing::TestWithParam<WaterCase> {
protected:
    void TearDown() override { test::resetGameState(); }
};

// Level 7 crosses the river at its ford near (-397, -20).
TEST_P(RiverTest, DeepWaterEndsTheRunAndTheFordDoesNot) {
    test::GameScene scene(7);
    ASSERT_TRUE(scene.loaded());
    scene.harness().step();
    auto* car = PlayerVehicleManager::instance->playerVehicle();
    ASSERT_NE(car, nullptr);
    const Vec2 at = GetParam().at;
    // Dropped from 1 m above the ground at that spot, so that it settles onto the ground or into
    // the water by itself.
    car->transform().setPosition(
        Vec3(at.x, LevelTerrain::instance->heightAt(at.x, at.y) + 1.0f, at.y));
    // Raised by hand, so that losing the run shows as a change and keeping it going does not.
    MConstants::isPlayerWin = true;
    ASSERT_TRUE(HudMenuManager::instance->splashSound);
    bool splashed = false;
    // The splash may be over before the 3 s have passed, so the sound is looked at every 0.1 s and
    // remembered once heard.
    for (int i = 0; i < 30; ++i) {
        scene.harness().runFor(0.1);
        splashed = splashed || HudMenuManager::instance->splashSound->isPlaying();
    }
    EXPECT_EQ(MConstants::isGameOver, GetParam().lost) << GetParam().what;
    EXPECT_EQ(MConstants::isPlayerWin, !GetParam().lost) << GetParam().what;
    EXPECT_EQ(splashed, GetParam().lost) << GetParam().what;
}

// The cases come in pairs that mark the edges. The ford at x -397 holds, but 27 m along the river
// at x -370 the water is deep. At x -480 the river at z -14 ends the run, while the bank at z 20
// does not.
INSTANTIATE_TEST_SUITE_P(Level7, RiverTest,
                         testing::Values(WaterCase{"on the ford", Vec2(-397.0f, -20.4f), false},
                                         WaterCase{"in the river", Vec2(-480.0f, -14.0f), true},
                                         WaterCase{"just beside the ford", Vec2(-370.0f, -18.2f),
                                                   true},
                                         WaterCase{"on the bank", Vec2(-480.0f, 20.0f), false}),
                         [](const testing::TestParamInfo<WaterCase>& param) {
                             std::string name = param.param.what;
                             // Test names may not contain spaces, so "on the ford" becomes
                             // "on_the_ford".
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

// Once the run has started and the mission panel is gone, the HUD still shows the level's own
// mission under the checkpoint count.
TEST(HudMission, TheLevelsOwnMissionStaysInViewWhileDriving) {
    test::GameScene scene(5);
    ASSERT_TRUE(scene.loaded());
    Harness& h = scene.harness();
    h.step();
    h.engine().findObjectOfType<ReadyToGO>()->StartGame();
    h.step();
    SceneObject* line = h.engine().find("MissionLine/Mission");
    ASSERT_NE(line, nullptr) << "shown while driving";
    EXPECT_EQ(line->getComponent<ui::Text>()->text,
              "把核废料桶运到处理场。小心颠簸，别把桶颠下去！");
    // There is no fixture here to do this after the test.
    test::resetGameState();
}

struct BeepCase {
    int count; // the step counter as the start button is pressed
    int beeps;
};

class StartBeepTest : public testing::TestWithParam<BeepCase> {
protected:
    void TearDown() override {
        // The counter is static and the test overwrites it, so it is put back for whatever starts
        // a run later in the same process.
        ReadyToGO::count = ReadyToGO::kStartCount;
        test::resetGameState();
    }
};

// The start beeps as the controls are handed over, and so does every step of a countdown when
// the step counter allows one (it starts at 5, past the last step, so the game has none).
TEST_P(StartBeepTest, EachEventOfTheCountdownBeeps) {
    test::GameScene scene(1);
    ASSERT_TRUE(scene.loaded());
    Harness& h = scene.harness();
    h.step();
    auto* ready = h.engine().findObjectOfType<ReadyToGO>();
    ASSERT_NE(ready, nullptr);
    ASSERT_TRUE(ready->beepSound);
    const audio::AudioSource& beep = *ready->beepSound;
    EXPECT_FALSE(beep.isPlaying()) << "not before the start";
    // Set after the scene's first step and before StartGame, so that the start works from this
    // value.
    ReadyToGO::count = GetParam().count;
    ready->StartGame();
    // A beep sounding right after the start is counted here, because the loop sees only changes
    // from silence to sound.
    int beeps = beep.isPlaying() ? 1 : 0;
    bool was = beep.isPlaying();
    for (int frame = 0; frame < 500; ++frame) { // ten seconds
        h.step();
        // Each beep lasts over several frames and is counted on its first one. Two beeps with no
        // silent frame between them would count as one.
        beeps += beep.isPlaying() && !was ? 1 : 0;
        was = beep.isPlaying();
    }
    EXPECT_EQ(beeps, GetParam().beeps);
}

// From kStartCount the countdown has no steps left, so only the handover beeps. From 2 there are
// three beeps, the countdown's steps included.
INSTANTIATE_TEST_SUITE_P(Counts, StartBeepTest,
                         testing::Values(BeepCase{ReadyToGO::kStartCount, 1}, BeepCase{2, 3}),
                         [](const testing::TestParamInfo<BeepCase>& param) {
                             return "from" + std::to_string(param.param.count);
                         });

} // namespace
} // namespace tw
