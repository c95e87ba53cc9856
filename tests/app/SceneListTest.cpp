/*
 * Runs the inspect command inside the test process through runCli and checks the JSON lines it
 * prints, one for each listed scene object. inspect() puts the program name, the command and a
 * data folder before a test's own arguments and gathers the results in a Listing, which findPath()
 * and hasComponent() then search. The tests cover a level as loaded, the same level after half a
 * second of play, and a run whose resource folder is empty.
 */
#include "app/Cli.h"
#include "engine/harness/TempFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Listing {
    int code = 0;
    std::vector<nlohmann::ordered_json> objects;
    std::string err;
};

Listing inspect(std::vector<std::string> args, const tw::TempFolder& data) {
    args.insert(args.begin(), {"tarnwheel", "inspect", "--data-dir", data.path().string()});
    // These pointers point into the strings of args, so they are taken after the insert, and args
    // must stay unchanged until runCli returns.
    std::vector<const char*> argv;
    for (const auto& a : args) {
        argv.push_back(a.c_str());
    }
    std::ostringstream out;
    std::ostringstream err;
    Listing listing;
    listing.code = tw::app::runCli(static_cast<int>(argv.size()), argv.data(), out, err);
    listing.err = err.str();
    std::istringstream lines(out.str());
    for (std::string line; std::getline(lines, line);) {
        // parse throws on a line that is not JSON, so stray text on standard output fails the
        // test.
        listing.objects.push_back(nlohmann::ordered_json::parse(line));
    }
    return listing;
}

// The result points into listing.objects and lasts only as long as they do; no match gives null.
const nlohmann::ordered_json* findPath(const Listing& listing, const std::string& path) {
    for (const auto& object : listing.objects) {
        if (object["path"] == path) {
            return &object;
        }
    }
    return nullptr;
}

bool hasComponent(const Listing& listing, const std::string& type) {
    for (const auto& object : listing.objects) {
        for (const auto& name : object["components"]) {
            if (name == type) {
                return true;
            }
        }
    }
    return false;
}

TEST(Inspect, ListsEveryActiveObjectOfTheLevelAsItLoads) {
    tw::TempFolder data;
    const Listing listing = inspect({"--level", "2"}, data);
    ASSERT_EQ(listing.code, 0) << listing.err;
    ASSERT_FALSE(listing.objects.empty());
    for (const auto& object : listing.objects) {
        std::vector<std::string> keys;
        for (const auto& [key, value] : object.items()) {
            keys.push_back(key);
        }
        // ordered_json keeps the keys as printed, so this checks their order as well as their
        // names.
        EXPECT_EQ(keys,
                  (std::vector<std::string>{"path", "tag", "layer", "position", "components"}));
        EXPECT_EQ(object["position"].size(), 3u);
    }
    const auto* terrain = findPath(listing, "Terrain");
    ASSERT_NE(terrain, nullptr);
    EXPECT_NE(std::find(terrain->at("components").begin(), terrain->at("components").end(),
                        "LevelTerrain"),
              terrain->at("components").end());
    // Level 2 is on, the other levels are off and so not listed.
    EXPECT_NE(findPath(listing, "Levels/Level02"), nullptr);
    EXPECT_EQ(findPath(listing, "Levels/Level03"), nullptr);
    // The vehicle is placed before the first frame, which has not run yet.
    EXPECT_FALSE(hasComponent(listing, "CarController"));
}

TEST(Inspect, SecondsOfPlayBringTheVehicle) {
    tw::TempFolder data;
    const Listing listing = inspect({"--level", "2", "--seconds", "0.5"}, data);
    ASSERT_EQ(listing.code, 0) << listing.err;
    EXPECT_TRUE(hasComponent(listing, "CarController"));
}

TEST(Inspect, ASceneThatDoesNotLoadFailsInOneLine) {
    tw::TempFolder resources;
    tw::TempFolder data;
    setenv("TARNWHEEL_RESOURCE_DIR", resources.path().c_str(), 1);
    const Listing listing = inspect({"--level", "2"}, data);
    // The variable is process-wide, so it is cleared before the checks; otherwise later tests
    // would look for scenes in this folder.
    unsetenv("TARNWHEEL_RESOURCE_DIR");
    EXPECT_EQ(listing.code, tw::app::kExitFailure);
    EXPECT_TRUE(listing.objects.empty());
    EXPECT_EQ(std::count(listing.err.begin(), listing.err.end(), '\n'), 1) << listing.err;
}

} // namespace
