/*
 * Runs showSaveFile and writeSaveFile on the stored vectors and on files made in a TempFolder. A
 * shown save is compared with the vector's .json as JSON, so its layout is free, while a written
 * save must match the vector's .Gd byte for byte. The failing cases pin the error text and check
 * what must stay untouched: the output stream, the old file and the folder around it.
 */
#include "core/SaveTool.h"

#include "tests/core/JsonCompare.h"
#include "tests/core/VectorFiles.h"
#include "tests/engine/serial/TempFolder.h"

#include <gtest/gtest.h>
#include <sstream>

namespace tw {
namespace {

using test::TempFolder;

class SaveToolShow : public testing::TestWithParam<std::string> {};

TEST_P(SaveToolShow, PrintsTheRecordAsItsJson) {
    std::ostringstream out;
    const auto status = showSaveFile(test::vectorPath(GetParam() + ".Gd"), out);
    ASSERT_TRUE(status.ok()) << status.error();
    EXPECT_TRUE(test::sameJson(out.str(), test::vectorJson(GetParam())));
}

INSTANTIATE_TEST_SUITE_P(Files, SaveToolShow,
                         testing::Values("player-played", "promo-shared-and-odd-strings"),
                         [](const auto& p) { return test::testName(p.param); });

TEST(SaveTool, ShowNamesTheFileAndTheFault) {
    TempFolder folder;
    std::ostringstream out;
    const auto missing = showSaveFile(folder.path() / "GameState.Gd", out);
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "cannot open " + (folder.path() / "GameState.Gd").string() +
                                   ": No such file or directory");

    auto bytes = test::vectorBytes("player-first-run");
    // The cut falls inside a class name: its length, 23, is the one byte at 92, which leaves bytes
    // 93 to 99, the 7 in the message.
    bytes.resize(100);
    test::writeFile(folder.path() / "cut.Gd", bytes);
    const auto cut = showSaveFile(folder.path() / "cut.Gd", out);
    ASSERT_FALSE(cut.ok());
    EXPECT_EQ(cut.error(), (folder.path() / "cut.Gd").string() +
                               ": byte 92: the length of a class name, 23 bytes, exceeds the 7 "
                               "bytes left");

    const auto folderItself = showSaveFile(folder.path(), out);
    ASSERT_FALSE(folderItself.ok());
    EXPECT_EQ(folderItself.error(), folder.path().string() + " is not a regular file");
    // The three failed calls share this stream, so it also shows that none printed part of a
    // record before failing.
    EXPECT_EQ(out.str(), "");
}

TEST(SaveTool, WriteMakesTheFileFromItsJson) {
    TempFolder folder;
    const auto path = folder.path() / "Promodata.Gd";
    std::istringstream in(test::vectorJson("promo-defaults"));
    const auto status = writeSaveFile(path, in);
    ASSERT_TRUE(status.ok()) << status.error();
    EXPECT_EQ(test::readFile(path), test::vectorBytes("promo-defaults"));
    // One entry in the folder means that no helper file stays behind beside the save.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(SaveTool, AFailedWriteLeavesTheOldFile) {
    TempFolder folder;
    const auto path = folder.path() / "GameState.Gd";
    const auto old = test::vectorBytes("player-played");
    test::writeFile(path, old);
    // Valid JSON without PlayerCash: the write fails on the record's content, not on the path or
    // the parsing.
    std::istringstream in(R"({"PlayerGold":1})");
    const auto status = writeSaveFile(path, in);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error(), "PlayerCash is missing");
    EXPECT_EQ(test::readFile(path), old);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(SaveTool, WriteNamesAFolderItCannotWriteTo) {
    TempFolder folder;
    std::istringstream in(test::vectorJson("player-first-run"));
    const auto status = writeSaveFile(folder.path() / "missing" / "GameState.Gd", in);
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.error().find((folder.path() / "missing").string()), std::string::npos)
        << status.error();
}

} // namespace
} // namespace tw
