/*
 * Checks that a file is replaced as a whole or left as it was. Each test works in its own
 * temporary folder and looks at the bytes, the mode, the error text or the number of folder
 * entries after a write.
 */
#include "engine/serial/FileIo.h"

#include "tests/engine/serial/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tw::serial {
namespace {

using test::readFile;
using test::ReadOnlyFolder;
using test::TempFolder;

// Longer than the new content, so old bytes left behind by an overwrite in place would show.
const std::vector<std::uint8_t> kOld{1, 2, 3, 4, 5, 6};
const std::vector<std::uint8_t> kNew{9, 8, 7};

TEST(AtomicFile, CreatesAFileAndLeavesNothingElse) {
    TempFolder folder;
    const auto path = folder.path() / "GameState.Gd";
    ASSERT_TRUE(writeFileAtomically(path, kNew).ok());
    EXPECT_EQ(readFile(path), kNew);
    // A single entry means that no helper file remains beside the target.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(AtomicFile, ReplacesAnOldFileKeepingItsMode) {
    TempFolder folder;
    const auto path = folder.path() / "GameState.Gd";
    test::writeFile(path, kOld);
    ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
    ASSERT_TRUE(writeFileAtomically(path, kNew).ok());
    EXPECT_EQ(readFile(path), kNew);
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    // The mask drops the file type bits from st_mode and keeps the permissions.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(AtomicFile, AFailedWriteKeepsTheOldFileAndSaysWhy) {
    TempFolder folder;
    const auto path = folder.path() / "GameState.Gd";
    test::writeFile(path, kOld);
    {
        // The inner scope ends the read-only state before the folder is examined below.
        ReadOnlyFolder readOnly(folder.path());
        // Some accounts, such as root, can write in spite of the folder's mode, and then the
        // failure cannot be provoked.
        if (!readOnly.works()) {
            GTEST_SKIP() << "this machine cannot make a folder read-only";
        }
        const auto result = writeFileAtomically(path, kNew);
        ASSERT_FALSE(result.ok());
        EXPECT_NE(result.error().find(folder.path().string()), std::string::npos) << result.error();
    }
    EXPECT_EQ(readFile(path), kOld);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(AtomicFile, AMissingFolderIsAnError) {
    TempFolder folder;
    const auto result = writeFileAtomically(folder.path() / "no" / "GameState.Gd", kNew);
    ASSERT_FALSE(result.ok());
    EXPECT_NE(result.error().find("No such file or directory"), std::string::npos)
        << result.error();
}

} // namespace
} // namespace tw::serial
