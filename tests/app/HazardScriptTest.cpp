#include "app/GameStart.h"
#include "app/HeadlessRun.h"
#include "core/MConstants.h"
#include "engine/core/Engine.h"
#include "engine/harness/TempFolder.h"
#include "level/Level.h"
#include "level/LevelRoute.h"
#include "level/LevelTerrain.h"
#include "level/LevelsManager.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace {

// Where to put the vehicle, as a script's teleport line sees it.
struct Spot {
    tw::Vec3 at{0.0f};
    float yaw = 0.0f;
};

// Each case plans its script in a level scene of its own, on a folder of its own, then plays it.
struct HazardRun {
    const char* what;
    int level;
    // The script, from the level as it loads.
    std::string (*script)(tw::Engine&);
    const char* outcome;
    const char* reason;
};

const tw::LevelRoute& route() {
    return *tw::LevelsManager::current()->object().getComponent<tw::LevelRoute>();
}

// `back` metres before route point `point`, `side` metres right of the centre line, facing along
// the route.
Spot onRoute(int point, float side, float back) {
    const tw::LevelRoute& line = route();
    const tw::Vec2 along = line.directionAt(point);
    const tw::Vec2 right(along.y, -along.x);
    const tw::Vec2 spot =
        line.points.at(static_cast<std::size_t>(point)) + right * side - along * back;
    return {tw::Vec3(spot.x, 0.0f, spot.y), glm::degrees(std::atan2(along.x, along.y))};
}

std::string teleport(double time, const Spot& spot) {
    std::ostringstream line;
    line << time << " teleport " << spot.at.x << " ground " << spot.at.z << " " << spot.yaw << "\n";
    return line.str();
}

std::string throttle(double from, double until) {
    return std::to_string(from) + " key up down\n" + std::to_string(until) + " key up up\n";
}

// Driving at the first hazard named `name`: from 12 m before it along the route, straight at it.
std::string intoFirst(tw::Engine& engine, const std::string& name) {
    for (tw::RouteAnchor* anchor : engine.findObjectsOfType<tw::RouteAnchor>()) {
        if (anchor->object().name() == name) {
            Spot spot = onRoute(anchor->point, anchor->offset.x, 12.0f);
            const tw::Vec3 to = anchor->transform().position() - spot.at;
            spot.yaw = glm::degrees(std::atan2(to.x, to.z));
            return teleport(1.0, spot) + throttle(1.5, 6.0);
        }
    }
    ADD_FAILURE() << "no " << name;
    return {};
}

std::string intoSoldier(tw::Engine& engine) {
    return intoFirst(engine, "Soldier");
}
std::string intoMine(tw::Engine& engine) {
    return intoFirst(engine, "Mine");
}
std::string intoDeepWater(tw::Engine& engine) {
    const tw::SceneObject* water = engine.find("DeepWater");
    EXPECT_NE(water, nullptr);
    const tw::Vec3 at = water != nullptr ? water->transform().position() : tw::Vec3(0.0f);
    return teleport(1.0, {at, 0.0f});
}
// The drums ride on the model truck's bed: set down half sunk into the ground, they touch it.
std::string drumsOnTheGround(tw::Engine&) {
    Spot spot = onRoute(6, 0.0f, 0.0f);
    spot.at.y = tw::LevelTerrain::instance->heightAt(spot.at.x, spot.at.z) - 0.5f;
    std::ostringstream line;
    line << "1 teleport " << spot.at.x << " " << spot.at.y << " " << spot.at.z << " " << spot.yaw
         << "\n";
    return line.str();
}
// Every checkpoint driven through in turn, but the loading zone left out.
std::string pastTheZone(tw::Engine& engine) {
    std::vector<int> points;
    for (tw::RouteAnchor* anchor : engine.findObjectsOfType<tw::RouteAnchor>()) {
        if (anchor->object().name().rfind("CheckPoint", 0) == 0) {
            points.push_back(anchor->point);
        }
    }
    std::sort(points.begin(), points.end());
    std::string script;
    double t = 1.0;
    for (int point : points) {
        script += teleport(t, onRoute(point, 0.0f, 12.0f)) + throttle(t + 0.1, t + 2.5);
        t += 3.0;
    }
    return script;
}

class HazardScript : public testing::TestWithParam<HazardRun> {
protected:
    void TearDown() override {
        tw::MConstants::CurrentGameMode = tw::MConstants::GAME_MODES::LEVEL;
        tw::MConstants::isArmyKilled = false;
        tw::MConstants::isPassengerMissed = false;
        tw::MConstants::isTimeOver = false;
    }
    tw::TempFolder planData_;
    tw::TempFolder runData_;
};

TEST_P(HazardScript, EndsTheRunWithItsReason) {
    const HazardRun& run = GetParam();
    tw::app::HeadlessOptions options;
    options.setup.level = run.level;
    std::string script;
    {
        options.setup.dataDir = planData_.path();
        std::string error;
        auto engine = tw::app::makeGameEngine(options.setup, false, error);
        ASSERT_NE(engine, nullptr) << error;
        ASSERT_TRUE(tw::app::startGame(*engine, options.setup));
        script = run.script(*engine);
    }
    options.setup.dataDir = runData_.path();
    options.scriptFile = (runData_.path() / "script.txt").string();
    std::ofstream(options.scriptFile) << script;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(tw::app::runHeadless(options, tw::app::gameHooks(), out, err), 0) << err.str();
    const auto report = nlohmann::json::parse(out.str());
    EXPECT_EQ(report["outcome"], run.outcome) << out.str() << "\n" << script;
    if (run.reason != nullptr) {
        EXPECT_EQ(report["reason"], run.reason) << out.str();
    } else {
        EXPECT_TRUE(report["reason"].is_null()) << out.str();
    }
}

std::string standStill(tw::Engine&) {
    return "";
}

INSTANTIATE_TEST_SUITE_P(
    Hazards, HazardScript,
    testing::Values(HazardRun{"soldier", 1, intoSoldier, "lost", "你伤了士兵！"},
                    HazardRun{"deep_water", 7, intoDeepWater, "lost", "车撞坏了！"},
                    HazardRun{"mine", 4, intoMine, "lost", "车撞坏了！"},
                    HazardRun{"cargo_drums", 5, drumsOnTheGround, "lost", "车撞坏了！"},
                    HazardRun{"pick_up_missed", 6, pastTheZone, "lost", "你错过了配送环节！"},
                    // Under falling missiles, with none falling on the vehicle, standing still
                    // outlasts the clock.
                    HazardRun{"survival_standing_still", 4, standStill, "won", nullptr},
                    HazardRun{"survival_standing_still_14", 14, standStill, "won", nullptr}),
    [](const auto& c) { return std::string(c.param.what); });

} // namespace
