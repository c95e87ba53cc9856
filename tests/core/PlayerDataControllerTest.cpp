/*
 * Tests how the player's saved record is found, created, kept and protected. A test first puts a
 * save file in the harness's data folder or leaves it out, then calls start() to load a scene,
 * which makes the controller read the file or build a record from the scene's defaults. It then
 * compares the record in memory with the file decoded afresh and with the log. The file and the
 * folder's permissions must be set before start() when the test is about loading, and after it
 * when it is about a later save.
 */
#include "core/PlayerDataController.h"

#include "core/CoreTypes.h"
#include "core/RecordCodec.h"
#include "engine/harness/Harness.h"
#include "tests/core/VectorFiles.h"
#include "tests/engine/serial/TempFolder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

namespace tw {
namespace {

// Reads the file as raw bytes. A file that cannot be opened gives an empty string, not an error.
std::string sourceFile(const std::string& relative) {
    std::ifstream in(std::filesystem::path(TARNWHEEL_SOURCE_DIR) / relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A scene holding a controller whose default data is written inline.
constexpr const char* kInlineDefaults = R"({"objects": [
  {"name": "Controller", "components": [
    {"type": "PlayerDataController", "fields": {"defaultPlayerDataObject": {"ref": "defaults"}}}]},
  {"name": "Defaults", "id": "defaults", "components": [
    {"type": "PlayerData", "fields": {"PlayerGold": 7, "PlayerCash": 8,
      "CarsList": [{"ref": "car"}], "envioronmentList": [{"ref": "environment"}]}},
    {"type": "DataContainerCar", "id": "car", "fields": {"ID": 1, "UnlockPrice": 0,
      "UpgradePrice": 50, "UpgradeLevel": 5, "Speed": 100, "isFullyUpgraded": true}},
    {"type": "PlayerEnvironmentDefaultData", "id": "environment", "fields": {"ID": 1}}]}
]})";

// Each test gets a new harness with four scenes to choose from: Menu uses the game's real
// controller template, Level has no controller, Inline carries small defaults of its own, and
// NoDefaults has a controller that refers to no default data.
class PlayerDataControllerTest : public testing::Test {
protected:
    PlayerDataControllerTest() {
        registerCoreTypes();
        h.writeTemplate("PlayerDataController",
                        sourceFile("scenes/templates/PlayerDataController.json"));
        h.writeScene("Menu", R"({"objects": [{"template": "PlayerDataController"}]})");
        h.writeScene("Level", R"({"objects": [{"name": "Road"}]})");
        h.writeScene("Inline", kInlineDefaults);
        h.writeScene("NoDefaults", R"({"objects": [{"name": "Controller", "components": [
            {"type": "PlayerDataController"}]}]})");
    }

    std::filesystem::path saveFile() const { return h.dataFolder() / "GameState.Gd"; }
    // The first name tried for a damaged file that is set aside; when it is taken, a number
    // follows, as in GameState.Gd.damaged.1.
    std::filesystem::path damagedFile() const { return h.dataFolder() / "GameState.Gd.damaged"; }

    // Loads the scene and returns the controller that Instance then names. It throws when there is
    // none, because a reference must be returned and gtest's ASSERT macros work only in functions
    // returning void. A second call with a controller scene gives a new controller.
    PlayerDataController& start(const char* scene = "Menu") {
        EXPECT_TRUE(h.loadScene(scene)) << (h.log().empty() ? "" : h.log().back().text);
        PlayerDataController* controller = PlayerDataController::Instance.get();
        if (controller == nullptr) {
            throw std::runtime_error("no controller");
        }
        return *controller;
    }

    // Decodes what is on disk now, so a comparison with playerData shows whether memory was really
    // saved.
    PlayerDataSerializeable inTheFile() const {
        const auto record = decodePlayerData(test::readFile(saveFile()));
        if (!record) {
            throw std::runtime_error(record.error());
        }
        return record.value();
    }

    // Level and text must match on the same line, so the right words logged at another level do
    // not count.
    bool loggedAt(LogLevel level, const std::string& text) const {
        for (const LogLine& line : h.log()) {
            if (line.level == level && line.text.find(text) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    Harness h;
};

TEST_F(PlayerDataControllerTest, TheFirstRunWritesTheRecordAtOnceFromTheDefaults) {
    PlayerDataController& controller = start();
    ASSERT_TRUE(std::filesystem::exists(saveFile()));
    const PlayerDataSerializeable& record = controller.playerData;
    // No test code has called Save(), so the file comes from the start itself.
    EXPECT_EQ(inTheFile(), record);
    EXPECT_EQ(record.PlayerGold, 200); // the default data's, not a new record's 10000
    EXPECT_EQ(record.PlayerCash, 500);
    EXPECT_EQ(record.Rank, 1);
    EXPECT_EQ(record.LastUnlockedLevel, 1);
    EXPECT_EQ(record.currentSelectLevel, 1);
    EXPECT_EQ(record.CurrentSelectedVehicle, 1);
    EXPECT_EQ(record.CurrentEnvironment, 1);
    EXPECT_TRUE(record.isSoundOn);
    ASSERT_TRUE(record.CarsList && record.envioronmentList);
    EXPECT_EQ(record.CarsList->size(), 5u);
    EXPECT_EQ(record.envioronmentList->size(), 3u);
    // Built by adds, as the platform's list grows.
    EXPECT_EQ(record.CarsList->capacity(), 8);
    // One count for each of the five adds. A list sized to fit would hold the same cars but have a
    // capacity of 5, not 8.
    EXPECT_EQ(record.CarsList->version(), 5);
    for (std::int32_t number = 1; number <= 5; ++number) {
        ASSERT_NE(record.vehicle(number), nullptr);
        EXPECT_EQ(record.vehicle(number)->ID, number);
        EXPECT_FALSE(record.vehicle(number)->isFullyUpgraded);
    }
    EXPECT_FALSE(record.vehicle(1)->isLocked);
    EXPECT_TRUE(record.vehicle(2)->isLocked);
    // The "Path " line belongs to a start that reads an existing file, so a first run must not log
    // it.
    EXPECT_EQ(h.logged("Path "), 0);
    EXPECT_EQ(controller.fileName, "/GameState.Gd");
    // Joined as text because fileName starts with a slash: the path operator / would take it as an
    // absolute path and drop the data folder.
    EXPECT_EQ(controller.filePath().string(), h.dataFolder().string() + "/GameState.Gd");
}

// The table beside the template is the one written record of the first-run values.
TEST_F(PlayerDataControllerTest, TheTemplateHoldsTheProgressionTable) {
    const PlayerDataSerializeable record = start().playerData;
    std::istringstream table(sourceFile("scenes/templates/PROGRESSION.md"));
    int vehicles = 0;
    int environments = 0;
    for (std::string line; std::getline(table, line);) {
        std::vector<std::string> cells;
        std::istringstream row(line);
        // The bar that opens a row makes cells[0] empty, so the first column is cells[1]. For
        // example "| 2 | 500 | locked |" splits into "", "2 ", "500 " and "locked ". Only leading
        // spaces are cut, which is enough for stoi, stof and starts_with.
        for (std::string cell; std::getline(row, cell, '|');) {
            const auto first = cell.find_first_not_of(' ');
            cells.push_back(first == std::string::npos ? std::string() : cell.substr(first));
        }
        // Skips headings, rules and plain text, as their first column does not begin with a digit.
        if (cells.size() < 2 || cells[1].empty() || !std::isdigit(cells[1][0])) {
            continue;
        }
        const int number = std::stoi(cells[1]);
        // The number of cells tells the two tables apart: nine columns make a vehicle row, three
        // an environment row. A column added to either table would leave its rows uncounted.
        if (cells.size() == 10) {
            const PlayerCar* car = record.vehicle(number);
            ASSERT_NE(car, nullptr) << line;
            EXPECT_EQ(car->UnlockPrice, std::stoi(cells[3])) << line;
            EXPECT_EQ(car->UpgradePrice, std::stoi(cells[4])) << line;
            EXPECT_EQ(car->Speed, std::stof(cells[5])) << line;
            EXPECT_EQ(car->Acceleration, std::stof(cells[6])) << line;
            EXPECT_EQ(car->Control, std::stof(cells[7])) << line;
            EXPECT_EQ(car->N2O, std::stof(cells[8])) << line;
            EXPECT_EQ(car->isLocked, cells[9].starts_with("locked")) << line;
            ++vehicles;
        } else if (cells.size() == 4) {
            const PlayerEnvironment* environment = record.environment(number);
            ASSERT_NE(environment, nullptr) << line;
            EXPECT_EQ(environment->UnlockPrice, std::stoi(cells[2])) << line;
            EXPECT_EQ(environment->isLocked, cells[3].starts_with("locked")) << line;
            ++environments;
        }
    }
    // Catches a vehicle that the table leaves out, and also a table that could not be read, which
    // would give 0 rows.
    EXPECT_EQ(vehicles, record.vehicleCount());
    EXPECT_EQ(environments, record.environmentCount());
}

TEST_F(PlayerDataControllerTest, ADefaultVehicleMarkedFullyUpgradedStillHasRoomToUpgrade) {
    const PlayerDataSerializeable record = start("Inline").playerData;
    EXPECT_EQ(record.PlayerGold, 7);
    EXPECT_EQ(record.PlayerCash, 8);
    ASSERT_NE(record.vehicle(1), nullptr);
    EXPECT_EQ(record.vehicle(1)->UpgradeLevel, 5);
    EXPECT_EQ(record.vehicle(1)->UpgradePrice, 50);
    EXPECT_EQ(record.vehicle(1)->Speed, 100.0f);
    // The inline data sets this flag to true; the new record clears it but carries over the level,
    // price and speed.
    EXPECT_FALSE(record.vehicle(1)->isFullyUpgraded);
    EXPECT_EQ(inTheFile(), record);
}

TEST_F(PlayerDataControllerTest, ALaterStartReadsTheFileAndIgnoresTheDefaults) {
    const auto played = test::vectorBytes("player-played");
    test::writeFile(saveFile(), played);
    const PlayerDataSerializeable record = start().playerData;
    EXPECT_EQ(record, decodePlayerData(played).value());
    EXPECT_TRUE(loggedAt(LogLevel::Info, "Path " + h.dataFolder().string() + "/GameState.Gd"));
    // Byte for byte the same: a start that can read the file does not write it again.
    EXPECT_EQ(test::readFile(saveFile()), played);
}

TEST_F(PlayerDataControllerTest, ANewControllerTakesOverAndReadsTheFileAgain) {
    PlayerDataController& first = start();
    first.playerData.PlayerGold = 1; // never saved
    PlayerDataController& second = start();
    EXPECT_NE(&first, &second);
    EXPECT_EQ(PlayerDataController::Instance.get(), &second);
    // 200 is what the first start wrote, so the unsaved 1 was not passed on between controllers.
    EXPECT_EQ(second.playerData.PlayerGold, 200);
    EXPECT_EQ(first.playerData.PlayerGold, 1);
}

TEST_F(PlayerDataControllerTest, LivesAcrossSceneLoads) {
    PlayerDataController& controller = start();
    controller.playerData.PlayerGold = 321;
    ASSERT_TRUE(h.loadScene("Level"));
    h.step();
    ASSERT_EQ(PlayerDataController::Instance.get(), &controller);
    // 321 was never saved, so a controller that read the file again would show 200 here.
    EXPECT_EQ(controller.playerData.PlayerGold, 321);
    EXPECT_NE(h.find("PlayerDataController"), nullptr);
    EXPECT_NE(h.find("Road"), nullptr);
}

TEST_F(PlayerDataControllerTest, WithoutDefaultDataNothingIsWritten) {
    const PlayerDataSerializeable record = start("NoDefaults").playerData;
    EXPECT_FALSE(std::filesystem::exists(saveFile()));
    EXPECT_TRUE(loggedAt(LogLevel::Error, "carries no PlayerData"));
    // Without defaults the record keeps the values of a new one: 10000 gold and a list that is
    // present but empty.
    EXPECT_EQ(record.PlayerGold, 10000);
    ASSERT_TRUE(record.CarsList.has_value());
    EXPECT_TRUE(record.CarsList->empty());
}

// One unreadable save file. name also ends the test's name, so it may hold only letters and
// digits.
struct Damage {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* reason; // a part of the logged reason
};

// gtest calls this to print the parameter; without it a failure would show the struct's raw bytes.
void PrintTo(const Damage& d, std::ostream* os) {
    *os << d.name;
}

// The first bytes of a good save. length must be below the file's size, since resize would
// otherwise pad with zeros.
std::vector<std::uint8_t> truncated(std::size_t length) {
    auto bytes = test::vectorBytes("player-first-run");
    bytes.resize(length);
    return bytes;
}

class DamagedSaveFile : public PlayerDataControllerTest,
                        public testing::WithParamInterface<Damage> {};

TEST_P(DamagedSaveFile, IsKeptAsideAndTheFirstRunWritten) {
    test::writeFile(saveFile(), GetParam().bytes);
    test::writeFile(damagedFile(), {1, 2, 3}); // an older copy stays as it is
    const PlayerDataSerializeable record = start().playerData;
    EXPECT_EQ(test::readFile(damagedFile()), (std::vector<std::uint8_t>{1, 2, 3}));
    // The name without a number was taken by the older copy, so the damaged bytes land under .1,
    // unchanged.
    EXPECT_EQ(test::readFile(h.dataFolder() / "GameState.Gd.damaged.1"), GetParam().bytes);
    EXPECT_EQ(record.PlayerGold, 200);
    EXPECT_EQ(inTheFile(), record);
    EXPECT_TRUE(loggedAt(LogLevel::Warning, "GameState.Gd cannot be read ("));
    EXPECT_TRUE(loggedAt(LogLevel::Warning, GetParam().reason));
    EXPECT_TRUE(loggedAt(LogLevel::Warning, "kept as GameState.Gd.damaged.1,"));
}

// Each case breaks at a different point: no header at all, an end in mid-record, wrong leading
// bytes, and a well-formed file whose root is another class. Cutting to 700 bytes leaves 0 to 699,
// hence "byte 699".
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedSaveFile,
    testing::Values(Damage{"Empty", {}, "byte 0: the file ends inside the stream header"},
                    Damage{"Truncated", truncated(700), "byte 699: the file ends inside"},
                    Damage{"NotASave", {'h', 'e', 'l', 'l', 'o'}, "not a binary object file"},
                    Damage{"PromotionList", test::vectorBytes("promo-defaults"),
                           "the root object is of class PromoDataSrialized, expected "
                           "PlayerDataSerializeable"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(PlayerDataControllerTest, AFailedSaveKeepsTheOldFileAndIsLogged) {
    const auto played = test::vectorBytes("player-played");
    test::writeFile(saveFile(), played);
    PlayerDataController& controller = start();
    // Locked only after the start, so the load works and just the save fails. The lock lasts until
    // the test ends.
    test::ReadOnlyFolder readOnly(h.dataFolder());
    if (!readOnly.works()) {
        GTEST_SKIP() << "this machine cannot make a folder read-only";
    }
    // Makes the record differ from the file, so a save that got through would show in the byte
    // comparison.
    controller.playerData.PlayerGold += 1;
    EXPECT_FALSE(controller.Save());
    EXPECT_TRUE(loggedAt(LogLevel::Error, "GameState.Gd not saved (cannot create"));
    EXPECT_EQ(test::readFile(saveFile()), played);
}

TEST_F(PlayerDataControllerTest, AFirstRunThatCannotBeWrittenPlaysOnFromMemory) {
    test::ReadOnlyFolder readOnly(h.dataFolder());
    if (!readOnly.works()) {
        GTEST_SKIP() << "this machine cannot make a folder read-only";
    }
    const PlayerDataSerializeable record = start().playerData;
    EXPECT_EQ(record.PlayerGold, 200);
    EXPECT_FALSE(std::filesystem::exists(saveFile()));
    EXPECT_TRUE(loggedAt(LogLevel::Error, "GameState.Gd not saved"));
}

TEST_F(PlayerDataControllerTest, ADamagedFileThatCannotBeMovedIsNeverSavedOver) {
    const std::vector<std::uint8_t> damaged{0, 1, 2};
    test::writeFile(saveFile(), damaged);
    // Held in an optional so that reset() can lift the lock in the middle of the test.
    std::optional<test::ReadOnlyFolder> readOnly(std::in_place, h.dataFolder());
    if (!readOnly->works()) {
        GTEST_SKIP() << "this machine cannot make a folder read-only";
    }
    PlayerDataController& controller = start();
    readOnly.reset();
    EXPECT_EQ(controller.playerData.PlayerGold, 200);
    EXPECT_EQ(test::readFile(saveFile()), damaged);
    EXPECT_FALSE(std::filesystem::exists(damagedFile()));
    EXPECT_TRUE(loggedAt(LogLevel::Error, "nor moved aside"));
    // Nor does a save later in the run, such as the one after a won level, once the folder
    // would let it.
    controller.playerData.PlayerGold += 50;
    EXPECT_FALSE(controller.Save());
    EXPECT_FALSE(controller.Save());
    EXPECT_EQ(test::readFile(saveFile()), damaged);
    // Both saves are refused but the reason is logged once, so repeated saves do not fill the log.
    EXPECT_EQ(h.logged("GameState.Gd not saved: the file found at start is kept"), 1);
}

} // namespace
} // namespace tw
