/*
 * Feeds the scene loader terrain and route fields that are out of bounds and checks both the
 * refusal and its message. Each row of the table becomes a scene with one object, "Ground",
 * holding one component, and the test looks for the row's pieces of text in the last log entry.
 */
#include "app/GameTypes.h"
#include "engine/harness/Harness.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace tw {
namespace {

struct BadData {
    const char* name;
    const char* component; // on the object "Ground"
    const char* fields;
    std::vector<std::string> mentions;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of BadData.
// Failures then print the case's name instead of raw bytes.
void PrintTo(const BadData& c, std::ostream* os) {
    *os << c.name;
}

class LevelDataBounds : public testing::TestWithParam<BadData> {};

// Values that would make terrain building loop for ever or take all the memory there is are
// refused by the loader, naming the file, the object and the field.
TEST_P(LevelDataBounds, AreLoaderErrorsNamingTheField) {
    // Must come before the load, so that the component types are known and the refusal is due to
    // the field's value.
    app::registerGameTypes();
    Harness h;
    // Component and fields are pasted in as they are: the component goes between quotes, while the
    // fields must already be a complete JSON object.
    h.writeScene("Bad",
                 std::string(R"({"objects": [{"name": "Ground", "components": [{"type": ")") +
                     GetParam().component + R"(", "fields": )" + GetParam().fields + "}]}]}");
    EXPECT_FALSE(h.loadScene("Bad"));
    ASSERT_FALSE(h.log().empty());
    // The refusal is expected to be the last thing logged, and the check above makes sure that
    // there is an entry to read.
    const std::string& error = h.log().back().text;
    for (const std::string& piece : GetParam().mentions) {
        EXPECT_NE(error.find(piece), std::string::npos) << "'" << piece << "' not in: " << error;
    }
}

// Most rows break the bound of a single value or point. EndlessRoute is different: it has six legs
// of 18000, which come to 108000 and exceed the limit of 100000 only as a total. The names become
// test names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, LevelDataBounds,
    testing::Values(BadData{"HugeOctaves",
                            "LevelTerrain",
                            R"({"octaves": 100000})",
                            {"Bad.json", "'Ground'", "field 'octaves'", "100000 is outside 0..12"}},
                    BadData{"HugeGrid",
                            "LevelTerrain",
                            R"({"columns": 1000000})",
                            {"'Ground'", "field 'columns'", "outside 2..2049"}},
                    BadData{"NoCells", "LevelTerrain", R"({"cellSize": 0})", {"field 'cellSize'"}},
                    BadData{"FarRiver",
                            "LevelTerrain",
                            R"({"rivers": [{"points": [[0, 0], [1e30, 0]]}]})",
                            {"'Ground'", "rivers[0].points", "point 1", "outside"}},
                    BadData{"FarRoute",
                            "LevelRoute",
                            R"({"points": [[-1e30, 0], [1e30, 0]]})",
                            {"'Ground'", "field 'points'", "point 0"}},
                    BadData{"EndlessRoute",
                            "LevelRoute",
                            R"({"points": [[-9000, 0], [9000, 0], [-9000, 0], [9000, 0], [-9000, 0],
                   [9000, 0], [-9000, 0]]})",
                            {"field 'points'", "more than 100000"}}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace tw
