/*
 * Plays a garage script through the headless command line and checks what it leaves in the save
 * record, the JSON report and the analytics log. The fixture gives a test its own data folder. A
 * record is read with the command line's own save command, edited as JSON and written back with
 * writeSaveFile, so a short run has to come first to create it. One test buys and upgrades, then
 * repeats the script on the gold that is left, first on an engine stepped by hand and then through
 * the command line. The other compares top speeds with and without upgrades.
 */
#include "app/Cli.h"
#include "app/GameStart.h"
#include "app/HeadlessRun.h"
#include "app/ScriptPlayer.h"
#include "core/SaveTool.h"
#include "engine/core/Engine.h"
#include "engine/harness/TempFolder.h"
#include "tests/app/CliRun.h"

#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using nlohmann::json;

const std::string kScript = TARNWHEEL_SOURCE_DIR "/docs/garage.script";

// The Unlock and Upgrade events of analytics.ndjson, with the vehicle each names.
std::vector<std::pair<std::string, std::string>> garageEvents(const std::filesystem::path& file) {
    // Kept in file order with repeats, so comparing the whole vector checks order and count as
    // well as content. A log that is not there gives an empty vector.
    std::vector<std::pair<std::string, std::string>> events;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // Parsing throws on a line that is not JSON, so a half-written log fails the test instead
        // of being skipped.
        const json event = json::parse(line);
        if (event["event"] == "Unlock" || event["event"] == "Upgrade") {
            events.emplace_back(event["event"], event["params"]["CarId"]);
        }
    }
    return events;
}

class GarageScript : public testing::Test {
protected:
    std::string dir() const { return data_.path().string(); }
    std::string saveFile() const { return (data_.path() / "GameState.Gd").string(); }
    // Goes back to the disk at each call. A copy taken earlier can therefore be compared with a
    // later one to show that nothing was saved in between.
    json record() const { return json::parse(tw::test::runWith({"save", "show", saveFile()}).out); }

    tw::TempFolder data_;
};

TEST_F(GarageScript, BuysThePickUpUpgradesItTwiceAndDrivesItThenFindsTheBalanceShort) {
    // A first-run record with 600 gold and 1000 cash.
    ASSERT_EQ(
        tw::test::runWith({"run", "--headless", "--seconds", "0.1", "--data-dir", dir()}).code,
        tw::app::kExitOk);
    json start = record();
    // One purchase and two upgrades take 400 gold and the whole 1000 cash, which leaves the 200
    // and 0 expected below.
    start["PlayerGold"] = 600;
    start["PlayerCash"] = 1000;
    std::istringstream in(start.dump());
    ASSERT_TRUE(tw::writeSaveFile(saveFile(), in));

    const auto first = tw::test::runWith(
        {"run", "--headless", "--script", kScript, "--seconds", "25", "--data-dir", dir()});
    ASSERT_EQ(first.code, tw::app::kExitOk) << first.err;
    const json report = json::parse(first.out);
    EXPECT_EQ(report["mode"], "free") << first.out;
    EXPECT_EQ(report["scene"], "DodoDerudi_Env_Final");
    EXPECT_EQ(report["gold"], 200);
    EXPECT_EQ(report["cash"], 0);
    EXPECT_GT(report["distance_m"].get<double>(), 100.0) << "the pick-up was not driven";

    const json bought = record();
    EXPECT_EQ(bought["PlayerGold"], 200);
    EXPECT_EQ(bought["PlayerCash"], 0);
    // Vehicle numbers count from 1 and CarsList from 0, so vehicle 2 is entry 1. The analytics
    // events use the vehicle number too.
    EXPECT_EQ(bought["CurrentSelectedVehicle"], 2);
    const json& pickUp = bought["CarsList"][1];
    EXPECT_EQ(pickUp["isLocked"], false);
    EXPECT_EQ(pickUp["UpgradeLevel"], 2);
    EXPECT_EQ(pickUp["isFullyUpgraded"], false);
    // Compounded in 32-bit floats: 110, 121, 133.1.
    EXPECT_FLOAT_EQ(pickUp["Speed"].get<float>(), 110.0f * 1.1f * 1.1f);
    EXPECT_FLOAT_EQ(pickUp["Acceleration"].get<float>(), 20.0f * 1.1f * 1.1f);
    EXPECT_FLOAT_EQ(pickUp["Control"].get<float>(), 40.0f * 1.1f * 1.1f);
    EXPECT_FLOAT_EQ(pickUp["N2O"].get<float>(), 30.0f * 1.1f * 1.1f);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Unlock", "2"}, {"Upgrade", "2"}, {"Upgrade", "2"}};
    EXPECT_EQ(garageEvents(data_.path() / "analytics.ndjson"), expected);

    // Again, on what is left: the garage opens on the pick-up, so the purchase is the model
    // truck's 700 gold, which 200 do not pay. The out-of-cash pop-up opens instead of the
    // confirmation, and the script stops at its confirm press.
    tw::app::GameSetup setup;
    // The same folder as the command-line run, so this engine starts from the record that run
    // saved.
    setup.dataDir = data_.path();
    std::string error;
    {
        auto engine = tw::app::makeGameEngine(setup, false, error);
        ASSERT_NE(engine, nullptr) << error;
        ASSERT_TRUE(tw::app::startGame(*engine, setup));
        const tw::app::GameHooks hooks = tw::app::gameHooks();
        tw::app::ScriptParse parsed = tw::app::loadInputScript(kScript);
        ASSERT_TRUE(parsed.error.empty()) << parsed.error;
        tw::app::ScriptPlayer player(*engine, std::move(parsed.script), hooks);
        std::string stopped;
        // Due script lines are played before the frame that should see them. The loop ends at the
        // first message from playDue or after 200 frames; in the latter case the message is still
        // empty and the search for its line number fails.
        for (int frame = 0; frame < 200 && stopped.empty(); ++frame) {
            stopped = player.playDue();
            engine->frame(engine->time().fixedDeltaTime());
        }
        EXPECT_NE(stopped.find("line 8:"), std::string::npos) << stopped;
        const tw::SceneObject* outOfCash = engine->find("OutOfCash");
        ASSERT_NE(outOfCash, nullptr);
        // Checks the pop-up's parents as well: an active object under an inactive parent is not on
        // screen.
        EXPECT_TRUE(outOfCash->activeInHierarchy());
    }
    // Read after the block has destroyed the engine, so a save made as late as shutdown would show
    // up here as well.
    EXPECT_EQ(record(), bought);
    EXPECT_EQ(garageEvents(data_.path() / "analytics.ndjson"), expected);

    // The command line says the same in one line and exits 1.
    const auto second = tw::test::runWith(
        {"run", "--headless", "--script", kScript, "--seconds", "25", "--data-dir", dir()});
    EXPECT_EQ(second.code, tw::app::kExitFailure);
    EXPECT_NE(second.err.find("line 8: no button on screen calls VehicleMenuManager.Unlock"),
              std::string::npos)
        << second.err;
    EXPECT_EQ(record(), bought);
    EXPECT_EQ(garageEvents(data_.path() / "analytics.ndjson"), expected);
}

// The same straight driven flat out in the pick-up as the record has it: upgrades are felt.
TEST_F(GarageScript, UpgradesRaiseThePickUpsTopSpeedOnTheSameStraight) {
    // Returns the top speed in km/h of one run with the given number of upgrades. The checks
    // inside are EXPECT because the ASSERT macros return nothing and cannot be used in a lambda
    // that returns a double.
    const auto topSpeed = [](const std::filesystem::path& folder, int upgrades) {
        const std::string save = (folder / "GameState.Gd").string();
        EXPECT_EQ(tw::test::runWith({"run", "--headless", "--mode", "free", "--seconds", "0.1",
                                     "--data-dir", folder.string()})
                      .code,
                  tw::app::kExitOk);
        json record = json::parse(tw::test::runWith({"save", "show", save}).out);
        record["CurrentSelectedVehicle"] = 2;
        // A reference into the record, so the edits below land in the JSON that is written back.
        json& pickUp = record["CarsList"][1];
        pickUp["isLocked"] = false;
        pickUp["UpgradeLevel"] = upgrades;
        for (const char* stat : {"Speed", "Acceleration", "Control", "N2O"}) {
            // Multiplied step by step as a float to match how the game compounds upgrades. With 0
            // upgrades the loop does not run and the value goes back unchanged.
            float value = pickUp[stat].get<float>();
            for (int i = 0; i < upgrades; ++i) {
                value *= 1.1f;
            }
            pickUp[stat] = value;
        }
        std::istringstream in(record.dump());
        EXPECT_TRUE(tw::writeSaveFile(save, in));
        const auto run =
            tw::test::runWith({"run", "--headless", "--mode", "free", "--seconds", "21", "--script",
                               TARNWHEEL_TEST_DATA "/scripts/straight-full-throttle.txt",
                               "--data-dir", folder.string()});
        EXPECT_EQ(run.code, tw::app::kExitOk) << run.err;
        return json::parse(run.out)["top_speed_kmh"].get<double>();
    };
    // Each run needs a folder of its own: the stats are multiplied from a first-run record, and a
    // shared one would carry over the other run's edits.
    std::filesystem::create_directories(data_.path() / "plain");
    std::filesystem::create_directories(data_.path() / "upgraded");
    const double plain = topSpeed(data_.path() / "plain", 0);
    const double upgraded = topSpeed(data_.path() / "upgraded", 2);
    // Makes sure the plain truck really got up to speed, so that the comparison is not won against
    // a run that stalled.
    EXPECT_GT(plain, 70.0);
    // Two upgrades raise the limit by a tenth and the torque with it.
    EXPECT_GT(upgraded, plain + 10.0) << plain << " km/h against " << upgraded;
}

} // namespace
