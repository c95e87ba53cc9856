/*
 * Checks where findResourceRoot looks for the game's data and in what order. Machine lays out the
 * possible places under a temporary folder, giveData fills the chosen ones, and search describes a
 * binary in one of two places, installed or in the build tree. A folder named in the environment
 * is the sole place tried; otherwise data installed beside the executable comes before the source
 * tree, which counts for a binary inside the build tree alone. The result is either a root with no
 * error or an error with no root.
 */
#include "app/ResourceSearch.h"

#include "engine/harness/TempFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using tw::app::findResourceRoot;
using tw::app::ResourceSearch;

// A machine with the places that may hold the data: a folder named in the environment, an
// installed prefix, and a build tree with the source tree it was built from.
struct Machine {
    tw::TempFolder root;

    fs::path at(const std::string& relative) const { return root.path() / relative; }
    // The scene list is what makes a folder count as holding the data; the case of the "empty"
    // folder below shows that being there is not enough.
    void giveData(const std::string& place) const {
        fs::create_directories(at(place) / "scenes");
        std::ofstream(at(place) / "scenes" / "scenes.json") << R"({"scenes": []})";
    }
    // The search of a binary installed in prefix/bin, or run by a developer from build/app.
    ResourceSearch search(bool fromBuildTree) const {
        // The environment is left unset for the tests to fill in. installedData is relative to the
        // executable's folder: from prefix/bin it leads to prefix/share/tarnwheel, and from
        // build/app to build/share/tarnwheel.
        ResourceSearch s;
        s.executable = fromBuildTree ? at("build/app/tarnwheel") : at("prefix/bin/tarnwheel");
        s.installedData = "../share/tarnwheel";
        s.buildTree = at("build");
        s.sourceTree = at("source");
        return s;
    }
};

TEST(ResourceSearch, TakesThePlacesInOrder) {
    struct Case {
        const char* name;
        const char* environment; // folder named by TARNWHEEL_RESOURCE_DIR, null when unset
        std::vector<std::string> holding;
        bool fromBuildTree;
        const char* expected; // empty for nothing found
    };
    const Case cases[] = {
        {"the environment wins", "env", {"env", "prefix/share/tarnwheel", "source"}, true, "env"},
        {"only the environment's folder is looked in",
         "empty",
         {"prefix/share/tarnwheel"},
         false,
         ""},
        {"installed data beside the executable",
         nullptr,
         {"prefix/share/tarnwheel", "source"},
         false,
         "prefix/share/tarnwheel"},
        {"a developer's binary reads the source tree", nullptr, {"source"}, true, "source"},
        {"an installed binary never reads the source tree", nullptr, {"source"}, false, ""},
        {"nothing anywhere", nullptr, {}, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new Machine for each case, so that data given to one cannot be found by the next.
        Machine machine;
        for (const auto& place : c.holding) {
            machine.giveData(place);
        }
        ResourceSearch search = machine.search(c.fromBuildTree);
        if (c.environment != nullptr) {
            // The named folder is made even when the case puts no data there, so the failure comes
            // from its content and not from its absence. Where giveData has already made it, this
            // call changes nothing.
            fs::create_directories(machine.at(c.environment));
            search.environment = machine.at(c.environment);
        }
        const auto found = findResourceRoot(search);
        if (*c.expected == '\0') {
            EXPECT_TRUE(found.root.empty()) << found.root;
            EXPECT_FALSE(found.error.empty());
        } else {
            // Paths are compared by their parts and not by what they lead to, so the root must
            // come back without the "bin/.." of the relative step.
            EXPECT_EQ(found.root, machine.at(c.expected)) << found.error;
            EXPECT_TRUE(found.error.empty()) << found.error;
        }
    }
}

TEST(ResourceSearch, SaysInOneLineWhereItLooked) {
    Machine machine;
    // No place was given data, so the search fails and its error lists what was tried.
    const std::string error = findResourceRoot(machine.search(true)).error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    const auto installed = error.find(machine.at("build/share/tarnwheel").string());
    const auto source = error.find(machine.at("source").string());
    ASSERT_NE(installed, std::string::npos) << error;
    ASSERT_NE(source, std::string::npos) << error;
    // The places are named in the order they were tried: installed data first, then the source
    // tree.
    EXPECT_LT(installed, source);

    ResourceSearch named = machine.search(true);
    // Once a folder is named, the source tree is not tried even for a developer's binary, so the
    // error must not mention it.
    named.environment = machine.at("env");
    const std::string namedError = findResourceRoot(named).error;
    EXPECT_NE(namedError.find(machine.at("env").string()), std::string::npos) << namedError;
    EXPECT_EQ(namedError.find(machine.at("source").string()), std::string::npos) << namedError;

    // An installed binary names only the places it tried.
    const std::string installedError = findResourceRoot(machine.search(false)).error;
    EXPECT_NE(installedError.find(machine.at("prefix/share/tarnwheel").string()), std::string::npos)
        << installedError;
    EXPECT_EQ(installedError.find(machine.at("source").string()), std::string::npos)
        << installedError;
}

TEST(ResourceSearch, ABuildTreeReachedThroughALinkIsStillTheBuildTree) {
    Machine machine;
    machine.giveData("source");
    // Both the real folder and the link have to exist, since links can be followed only on disk.
    // The executable is given by its real path and the build tree by the link, so comparing the
    // two as text would take the binary for an installed one and miss the source tree.
    fs::create_directories(machine.at("build/app"));
    fs::create_directory_symlink(machine.at("build"), machine.at("linked-build"));
    ResourceSearch search = machine.search(true);
    search.buildTree = machine.at("linked-build");
    EXPECT_EQ(findResourceRoot(search).root, machine.at("source"));
}

// The test binary is a developer's binary: without the environment it finds the source tree.
TEST(ResourceSearch, ThisBuildFindsItsSourceTree) {
    auto search = tw::app::gameResourceSearch();
    // Clears whatever TARNWHEEL_RESOURCE_DIR holds where the tests are run; a folder set there
    // would be searched instead.
    search.environment.reset();
    EXPECT_EQ(search.installedData, fs::path("../share/tarnwheel"));
    const auto found = findResourceRoot(search);
    // canonical resolves links and dots on both sides, so two spellings of the same folder compare
    // equal. It throws for a path that does not exist, so an empty root also fails the test.
    EXPECT_EQ(fs::canonical(found.root), fs::canonical(TARNWHEEL_SOURCE_DIR)) << found.error;
}

} // namespace
