/*
 * Runs the headless game in process and checks its exit code, its report, its error text and the
 * files it leaves. The fixture tests swap the level for FakeLevel, loaded from a scene written
 * into a temporary resource folder and observed through hooks that read its fields, so times,
 * distances and frame counts are known in advance. There a test writes the scene and sets the
 * options before calling run(), which clears both output streams first. The later tests play the
 * real scenes with the real hooks: the autopilot on the levels, the README's script and round
 * trips through the menus.
 */
#include "app/HeadlessRun.h"

#include "core/SaveTool.h"
#include "engine/core/Engine.h"
#include "engine/harness/TempFolder.h"
#include "engine/ui/Button.h"

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace {

// Stands in for the level: a run that ends `endAfter` game seconds after its start button, won
// when the up key was held at the end. It counts its own distance at 10 m a second.
class FakeLevel : public tw::Component {
    TW_COMPONENT(FakeLevel)
public:
    // These names are what the scene JSON and the input scripts refer to: "endAfter" is set from
    // the scene, and "StartGame" is found by the button's onClick and by the script's press line.
    // Renaming one here means renaming it there.
    static void describe(tw::TypeBuilder<FakeLevel>& t) {
        t.field("endAfter", &FakeLevel::endAfter).method("StartGame", &FakeLevel::StartGame);
    }
    void StartGame() { started = true; }
    // Does nothing before the start or after the end, so distance and time stand still outside the
    // run.
    void fixedUpdate() override {
        if (!started || over) {
            return;
        }
        // Added before the end is tested, so the step that ends the run still counts: 12 s give
        // 120 m.
        driven += 10.0 * engine().time().deltaTime();
        if ((elapsed += engine().time().deltaTime()) >= endAfter) {
            over = true;
            // The key is read at this one step only. A key released before the end loses the run,
            // however long it was held.
            won = engine().input().key("up");
        }
    }

    float endAfter = 3.0f;
    bool started = false;
    bool over = false;
    bool won = false;
    double elapsed = 0.0;
    double driven = 0.0;
};

// Null while the loaded scene has no FakeLevel, as in the empty UIScene.
FakeLevel* level(tw::Engine& engine) {
    return engine.findObjectOfType<FakeLevel>();
}

// Answers the runner's questions from FakeLevel's fields. Hooks that are not set here stay at
// their defaults; the tests for teleport and start override single ones on their own copy.
tw::app::GameHooks fakeHooks() {
    tw::app::GameHooks hooks;
    hooks.pressStart = [](tw::Engine& e) {
        // The comma expression starts the level and then yields true, which reports the start as
        // pressed. Without a level it yields false and nothing is started.
        return level(e) != nullptr && (level(e)->StartGame(), true);
    };
    hooks.resultShown = [](tw::Engine& e) { return level(e) != nullptr && level(e)->over; };
    // Needs a loaded level, which holds once resultShown has answered true.
    hooks.won = [](tw::Engine& e) { return level(e)->won; };
    hooks.lossReason = [](tw::Engine&) { return std::string("超时了！"); };
    // The real hook, so that gold, cash and unlocked level in the report come from the real save
    // services and not from made-up values.
    hooks.record = tw::app::gameHooks().record;
    hooks.distanceTravelled = [](tw::Engine& e) {
        return level(e) != nullptr ? level(e)->driven : 0.0;
    };
    // 10 m/s while it drives.
    hooks.vehicleSpeed = [](tw::Engine& e) {
        // In km/h: 10 m/s times 3.6 is 36. It drops to 0 once the run is over, while the report
        // keeps the highest value.
        return level(e) != nullptr && level(e)->started && !level(e)->over ? 36.0 : 0.0;
    };
    return hooks;
}

// The stream is a temporary, so the file is closed and complete when this returns. An existing
// file is replaced.
void writeFile(const std::filesystem::path& path, const std::string& text) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

class HeadlessRunFixture : public testing::Test {
protected:
    HeadlessRunFixture() {
        // The scene loader finds components by type name, so both types used in writeLevelScene
        // must be registered before a scene is loaded.
        tw::registerTypes<FakeLevel, tw::ui::Button>();
        // Lists the level scene without writing it. A test that skips writeLevelScene therefore
        // has a scene that is known by name but has no file.
        writeFile(resources_.path() / "scenes" / "scenes.json",
                  R"({"scenes": ["UIScene", "DodoDerudi_Env_Final"]})");
        writeFile(resources_.path() / "scenes" / "UIScene.json", R"({"objects": []})");
        // The game's own templates: every run starts the process-wide services from them.
        std::filesystem::create_directory_symlink(std::filesystem::path(TARNWHEEL_SOURCE_DIR) /
                                                      "scenes" / "templates",
                                                  resources_.path() / "scenes" / "templates");
        // The environment belongs to the whole process. The destructor removes the variable again,
        // or the real-game tests further down would look for their scenes in a deleted temporary
        // folder.
        setenv("TARNWHEEL_RESOURCE_DIR", resources_.path().c_str(), 1);
        options_.setup.dataDir = data_.path();
        options_.setup.level = 2;
    }
    ~HeadlessRunFixture() override { unsetenv("TARNWHEEL_RESOURCE_DIR"); }

    // Writes a level with two objects: the FakeLevel under the id "level", and a button at
    // Panel/Start whose onClick points to that id and calls StartGame. Scripts can thus start the
    // run through the button.
    void writeLevelScene(float endAfter) {
        writeFile(resources_.path() / "scenes" / "DodoDerudi_Env_Final.json",
                  R"({"objects": [{"name": "Level", "id": "level", "components": [
                        {"type": "FakeLevel", "fields": {"endAfter": )" +
                      std::to_string(endAfter) + R"(}}]},
                      {"name": "Panel", "children": [{"name": "Start", "components": [
                        {"type": "Button", "fields": {"onClick": [{"target": {"ref": "level"},
                         "component": "FakeLevel", "method": "StartGame"}]}}]}]}]})");
    }

    std::string writeScript(const std::string& text) {
        const auto path = data_.path() / "script.txt";
        writeFile(path, text);
        return path.string();
    }

    // Clears the output of an earlier run, so a test can call this in a loop and read only the
    // latest report. Options and data folder carry over between the calls.
    int run(const tw::app::GameHooks& hooks = fakeHooks()) {
        out_.str({});
        err_.str({});
        return tw::app::runHeadless(options_, hooks, out_, err_);
    }
    // Parsing throws on empty output, so call this only after a run that returned 0.
    nlohmann::json report() const { return nlohmann::json::parse(out_.str()); }

    tw::TempFolder resources_;
    tw::TempFolder data_;
    tw::app::HeadlessOptions options_;
    std::ostringstream out_;
    std::ostringstream err_;
};

TEST_F(HeadlessRunFixture, RunsUntilTheResultAndReportsIt) {
    // Longer than 10 s so that the progress line checked below gets printed.
    writeLevelScene(12.0f);
    ASSERT_EQ(run(), 0) << err_.str();
    const auto r = report();
    EXPECT_EQ(r["level"], 2);
    EXPECT_EQ(r["mode"], "level");
    EXPECT_EQ(r["scene"], "DodoDerudi_Env_Final");
    EXPECT_EQ(r["outcome"], "lost");
    EXPECT_EQ(r["reason"], "超时了！");
    // Started after the first frame: 12 s of driving end 0.02 s later.
    EXPECT_NEAR(r["game_seconds"].get<double>(), 12.02, 0.03);
    // The tolerance of 0.5 m allows for two steps more or less, at 0.2 m each.
    EXPECT_NEAR(r["distance_m"].get<double>(), 120.0, 0.5);
    EXPECT_EQ(r["top_speed_kmh"], 36.0);
    EXPECT_NEAR(r["frames"].get<double>(), 601, 1);
    // The save controller came up with the services and wrote the first-run record.
    EXPECT_TRUE(r["gold"].is_number_integer());
    EXPECT_EQ(r["last_unlocked_level"], 1);
    EXPECT_EQ(r["saved"], true);
    EXPECT_TRUE(std::filesystem::exists(data_.path() / "GameState.Gd"));
    // One progress line at 10 s of game time.
    EXPECT_NE(err_.str().find("10 s of game time"), std::string::npos) << err_.str();
    const std::string keys[] = {
        "version",       "level",        "mode",   "scene",        "outcome",
        "reason",        "game_seconds", "frames", "wall_seconds", "distance_m",
        "top_speed_kmh", "gold",         "cash",   "xpoints",      "last_unlocked_level",
        "saved"};
    std::size_t i = 0;
    // An ordered_json keeps the keys as they were printed, while a plain json sorts them by name
    // and would hide a change of order.
    const auto ordered = nlohmann::ordered_json::parse(out_.str());
    for (const auto& [key, value] : ordered.items()) {
        // Stops before reading past the array when the report has an extra key. The check after
        // the loop catches a missing one.
        ASSERT_LT(i, std::size(keys));
        EXPECT_EQ(key, keys[i++]);
    }
    EXPECT_EQ(i, std::size(keys));
}

// A save that cannot be read is neither replaced nor reported as holding the run's record, and
// the player hears of it although the log is off.
TEST_F(HeadlessRunFixture, ARecordTheFileDoesNotHoldIsReportedAsNotSaved) {
    writeLevelScene(1.0f);
    // A directory in place of the save exists but cannot be read as a file. Unlike a file without
    // read permission, this also works when the tests run as root.
    std::filesystem::create_directory(data_.path() / "GameState.Gd");
    // This message goes to the stderr of the process and not to the err stream handed to the
    // runner, so it has to be captured separately.
    testing::internal::CaptureStderr();
    const int code = run();
    const std::string stderrText = testing::internal::GetCapturedStderr();
    ASSERT_EQ(code, 0) << err_.str();
    EXPECT_EQ(report()["saved"], false);
    EXPECT_TRUE(std::filesystem::is_directory(data_.path() / "GameState.Gd"));
    EXPECT_NE(stderrText.find("GameState.Gd cannot be read ("), std::string::npos) << stderrText;
}

// Two games on one data folder would each save over the other's progress.
TEST_F(HeadlessRunFixture, ADataFolderInUseIsRefused) {
    writeLevelScene(1.0f);
    // An flock lock belongs to the opened file and not to the process. Held here through a
    // descriptor of its own, it therefore blocks the run although both are in one process.
    const int held = ::open((data_.path() / "tarnwheel.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(run(), 1);
    EXPECT_NE(err_.str().find("is in use by another game"), std::string::npos) << err_.str();
    EXPECT_TRUE(out_.str().empty());
    // The refusal comes before the save services start: no record has been created in the folder.
    EXPECT_FALSE(std::filesystem::exists(data_.path() / "GameState.Gd"));
    ::close(held);
    EXPECT_EQ(run(), 0) << err_.str();
    // The run let the folder go when it ended.
    const int again = ::open((data_.path() / "tarnwheel.lock").c_str(), O_RDWR);
    // With LOCK_NB this fails at once, instead of hanging the test, if the run still held the
    // lock.
    EXPECT_EQ(::flock(again, LOCK_EX | LOCK_NB), 0);
    ::close(again);
}

TEST_F(HeadlessRunFixture, SecondsStopTheRunWithoutAResult) {
    // Far longer than the 5 s allowed, so only the time limit can end the run. At 0.02 s a step, 5
    // s are 250 frames.
    writeLevelScene(100.0f);
    options_.seconds = 5.0;
    ASSERT_EQ(run(), 0) << err_.str();
    const auto r = report();
    EXPECT_EQ(r["outcome"], "none");
    EXPECT_TRUE(r["reason"].is_null());
    EXPECT_EQ(r["frames"], 250);
}

// Float steps add up to a little less than the seconds asked for; the run still plays exactly
// the whole steps in them, rounded to the nearest.
TEST_F(HeadlessRunFixture, SecondsRunExactlyThatManyFixedSteps) {
    writeLevelScene(1000.0f);
    // In steps of 0.02 s, 0.03 s is 1.5 steps and rounds up to 2, while 0.029 s is 1.45 and rounds
    // down to 1. For 0.001 s rounding alone would give 0, but a run plays at least one frame.
    for (const auto& [seconds, frames] :
         {std::pair{0.02, 1}, {0.1, 5}, {0.03, 2}, {0.029, 1}, {0.001, 1}, {60.0, 3000}}) {
        options_.seconds = seconds;
        ASSERT_EQ(run(), 0) << err_.str();
        EXPECT_EQ(report()["frames"], frames) << seconds << " s";
    }
}

TEST_F(HeadlessRunFixture, ScriptedInputReachesTheGame) {
    writeLevelScene(2.0f);
    // Start by pressing the button bound to the start operation, then hold the throttle.
    options_.scriptFile = writeScript("0 press FakeLevel.StartGame\n0.5 key up down\n");
    auto hooks = fakeHooks();
    // Without this hook only the script's press can start the level. A win then proves both lines:
    // the press started the run, and the key from 0.5 s was still down when it ended at about 2 s.
    hooks.pressStart = nullptr;
    ASSERT_EQ(run(hooks), 0) << err_.str();
    EXPECT_EQ(report()["outcome"], "won");
}

TEST_F(HeadlessRunFixture, ScriptedTeleportReachesTheGameAtItsTime) {
    writeLevelScene(3.0f);
    options_.scriptFile = writeScript("1.5 teleport 4 ground -2 90\n");
    auto hooks = fakeHooks();
    std::vector<std::pair<double, tw::app::TeleportEvent>> seen;
    // Records the game time and the parsed event. Returning true tells the script player that the
    // teleport was carried out; otherwise the line would end the run as an error.
    hooks.teleport = [&](tw::Engine& e, const tw::app::TeleportEvent& to) {
        seen.emplace_back(e.time().time(), to);
        return true;
    };
    ASSERT_EQ(run(hooks), 0) << err_.str();
    ASSERT_EQ(seen.size(), 1u);
    // A script line is played on a frame boundary, so it can be off by one step of 0.02 s.
    EXPECT_NEAR(seen[0].first, 1.5, 0.021);
    EXPECT_EQ(seen[0].second.x, 4.0);
    // "ground" in place of a height leaves y empty, so the height is left for the hook to find.
    EXPECT_FALSE(seen[0].second.y.has_value());
    EXPECT_EQ(seen[0].second.yawDegrees, 90.0);
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
// The error is a part of the expected message, not all of it.
struct ScriptFailure {
    const char* name;
    const char* script;
    const char* error;
};

// The fixture is already a testing::Test, so the parameter comes in through WithParamInterface;
// TestWithParam would bring in a second Test base.
class HeadlessRunScriptErrors : public HeadlessRunFixture,
                                public testing::WithParamInterface<ScriptFailure> {};

TEST_P(HeadlessRunScriptErrors, EndTheRunNamingTheLine) {
    writeLevelScene(5.0f);
    options_.scriptFile = writeScript(GetParam().script);
    EXPECT_EQ(run(), 1);
    EXPECT_NE(err_.str().find(GetParam().error), std::string::npos) << err_.str();
    // A failed run prints no report, not even a partial one.
    EXPECT_TRUE(out_.str().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HeadlessRunScriptErrors,
    testing::Values(ScriptFailure{"malformed", "0 key up down\n1 key up\n",
                                  "line 2: expected: T key"},
                    ScriptFailure{"press_without_button", "# none\n1 press FakeLevel.Quit\n",
                                  "line 2: no button on screen calls FakeLevel.Quit"},
                    ScriptFailure{"click_without_button", "1 click Panel/Stop\n",
                                  "line 1: no button on screen at Panel/Stop"},
                    ScriptFailure{"teleport_without_vehicle", "\n1 teleport 0 ground 0\n",
                                  "line 2: no player vehicle to teleport"},
                    ScriptFailure{"message_to_nobody", "0.5 message Nobody Hello there\n",
                                  "line 1: no active object Nobody takes the message Hello"}),
    [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(HeadlessRunFixture, SceneThatIsNotThereFailsInOneLine) {
    // No writeLevelScene call here: the scene is listed in scenes.json, but its file does not
    // exist.
    EXPECT_EQ(run(), 1);
    const std::string error = err_.str();
    EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    EXPECT_TRUE(out_.str().empty());
}

TEST_F(HeadlessRunFixture, AutopilotNeedsALevel) {
    // The scene itself loads. It is the autopilot that finds nothing to drive in it, and the run
    // ends with an error instead of idling.
    writeLevelScene(5.0f);
    options_.autopilot = true;
    EXPECT_EQ(run(), 1);
    EXPECT_NE(err_.str().find("no level for the autopilot"), std::string::npos);
}

} // namespace

// The real game: its scenes, its services, its autopilot.
class GameRun : public testing::TestWithParam<int> {
protected:
    tw::TempFolder data_;
};

TEST_P(GameRun, AutopilotWinsTheLevelAndLeavesTheHostAndAnalyticsLogs) {
    tw::app::HeadlessOptions options;
    options.setup.dataDir = data_.path();
    options.setup.level = GetParam();
    options.setup.platform = "mi";
    options.autopilot = true;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(tw::app::runHeadless(options, tw::app::gameHooks(), out, err), 0) << err.str();
    const auto report = nlohmann::json::parse(out.str());
    EXPECT_EQ(report["outcome"], "won") << out.str();
    EXPECT_TRUE(report["reason"].is_null());
    EXPECT_GT(report["distance_m"].get<double>(), 100.0);
    EXPECT_TRUE(std::filesystem::exists(data_.path() / "GameState.Gd"));
    // Only the first line of each log is checked. An empty or absent file fails at getline, and
    // accept reports bad JSON as false without throwing.
    for (const char* log : {"host.ndjson", "analytics.ndjson"}) {
        std::ifstream in(data_.path() / log);
        std::string first;
        EXPECT_TRUE(std::getline(in, first) && nlohmann::json::accept(first)) << log;
    }
}

// The end of Range is excluded, so this covers levels 1 to 15.
INSTANTIATE_TEST_SUITE_P(Levels, GameRun, testing::Range(1, 16));

// The README's input-script example, run as written against level 1.
TEST(ReadmeScript, PlaysLevelOneWithAPauseAndResume) {
    std::ifstream readme(std::filesystem::path(TARNWHEEL_SOURCE_DIR) / "README.md");
    std::string line;
    // Skips to the heading and then to the opening fence, both compared as whole lines. A reworded
    // heading or a language tag on the fence makes the loops run on, and the check on the script
    // text below then fails.
    while (std::getline(readme, line) && line != "### Input scripts (`--script FILE`)") {
    }
    while (std::getline(readme, line) && line != "```") {
    }
    std::string script;
    while (std::getline(readme, line) && line != "```") {
        script += line + '\n';
    }
    ASSERT_NE(script.find("PauseMenuManager.Resume"), std::string::npos) << script;

    tw::TempFolder data;
    std::ofstream(data.path() / "script.txt") << script;
    tw::app::HeadlessOptions options;
    options.setup.dataDir = data.path();
    options.setup.level = 1;
    options.seconds = 9.0;
    options.scriptFile = (data.path() / "script.txt").string();
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(tw::app::runHeadless(options, tw::app::gameHooks(), out, err), 0) << err.str();
    // Game time reached 9 s only because the pause was lifted.
    EXPECT_NEAR(nlohmann::json::parse(out.str())["game_seconds"].get<double>(), 9.0, 0.03);
    std::ifstream analytics(data.path() / "analytics.ndjson");
    // The extra parentheses keep this from being read as a function declaration. The empty braces
    // stand for the end-of-stream iterator.
    const std::string events((std::istreambuf_iterator<char>(analytics)), {});
    EXPECT_NE(events.find("PauseResume"), std::string::npos) << events;
}

// Reads one JSON value per line and throws on a line that is not valid. A file that is not there
// gives an empty list, so callers that need entries check for that first.
std::vector<nlohmann::json> jsonLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<nlohmann::json> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(nlohmann::json::parse(line));
    }
    return lines;
}

// The whole round from the start menu: into level 1, won by the autopilot, back through the
// result screen to the garage, back to the start menu and back once more.
TEST(PlayThrough, FromTheStartMenuIntoALevelAndBackToTheQuitRequest) {
    tw::TempFolder data;
    tw::app::HeadlessOptions options;
    options.setup.dataDir = data.path();
    // Script and autopilot work together here, and no level is set, so the run begins on the start
    // menu.
    options.autopilot = true;
    options.scriptFile =
        (std::filesystem::path(TARNWHEEL_SOURCE_DIR) / "docs" / "play-through.script").string();
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(tw::app::runHeadless(options, tw::app::gameHooks(), out, err), 0) << err.str();
    const auto report = nlohmann::json::parse(out.str());
    // The report describes the end of the whole round: the scene is the menu again, while outcome
    // and level are still those of the level that was won.
    EXPECT_EQ(report["scene"], "UIScene");
    EXPECT_EQ(report["outcome"], "won");
    EXPECT_EQ(report["level"], 1);
    EXPECT_EQ(report["last_unlocked_level"], 2);

    const auto calls = jsonLines(data.path() / "host.ndjson");
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back()["call"], "ADShowQuit");

    std::vector<std::string> events;
    for (const auto& event : jsonLines(data.path() / "analytics.ndjson")) {
        // Flattens an event into one line, such as "level_start level_index=1". The parameters
        // come out sorted by key, so the text does not depend on the order in which they were
        // logged. A parameter that is not a string throws.
        std::string line = event["event"];
        for (const auto& [key, value] : event["params"].items()) {
            line += " " + key + "=" + value.get<std::string>();
        }
        events.push_back(line);
    }
    // Compares the complete list, so an additional or repeated event fails as well.
    EXPECT_EQ(events,
              (std::vector<std::string>{"MainMenuPlay", "VehicleMenuPlay", "SelectMode GameMode=2",
                                        "level_start level_index=1", "level_complete level_index=1",
                                        "GameOverExit"}));

    std::ostringstream record;
    // Reads the file itself, to show that the numbers in the report were saved and not just held
    // in memory.
    ASSERT_TRUE(tw::showSaveFile(data.path() / "GameState.Gd", record).ok());
    const auto saved = nlohmann::json::parse(record.str());
    EXPECT_EQ(saved["LastUnlockedLevel"], 2);
    EXPECT_EQ(saved["currentSelectLevel"], 2);
    EXPECT_EQ(saved["CurrentEnvironment"], 1);
    EXPECT_EQ(saved["PlayerGold"], report["gold"]);
    EXPECT_GT(saved["PlayerGold"].get<int>(), 200);
    EXPECT_EQ(saved["xpoints"], report["xpoints"]);
}

// Leaves the level unset, which is what makes a run begin on the start menu.
tw::app::HeadlessOptions fromTheMenu(const tw::TempFolder& data) {
    tw::app::HeadlessOptions options;
    options.setup.dataDir = data.path();
    return options;
}

TEST(PlayThrough, WithoutALevelTheRunStaysOnTheStartMenu) {
    tw::TempFolder data;
    auto options = fromTheMenu(data);
    // Nothing else would end this run: there is no script, no autopilot and no level that could
    // show a result.
    options.seconds = 3.0;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(tw::app::runHeadless(options, tw::app::gameHooks(), out, err), 0) << err.str();
    const auto report = nlohmann::json::parse(out.str());
    EXPECT_EQ(report["scene"], "UIScene");
    EXPECT_EQ(report["outcome"], "none");
    EXPECT_EQ(report["level"], 0);
}

TEST(PlayThrough, TheAutopilotFindsItsWayFromTheStartMenuToTheSelectedLevel) {
    tw::TempFolder data;
    auto options = fromTheMenu(data);
    // No script this time, so the autopilot has to get through the menus by itself. In a new data
    // folder the selected level is 1, and the run ends at the result, still in the level's scene.
    options.autopilot = true;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(tw::app::runHeadless(options, tw::app::gameHooks(), out, err), 0) << err.str();
    const auto report = nlohmann::json::parse(out.str());
    EXPECT_EQ(report["scene"], "DodoDerudi_Env_Final");
    EXPECT_EQ(report["outcome"], "won");
    EXPECT_EQ(report["level"], 1);
}
