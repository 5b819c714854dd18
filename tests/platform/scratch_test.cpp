// What test runs of applications need of the system: scratch folders, copies of folders, the environment and
// standard input at its end.
#include "platform/scratch.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/files.h"

using namespace kavro;

namespace {

namespace fs = std::filesystem;

TEST(ScratchFolder, IsNewEmptyAndOwnUnderTmpdirAndGoesWithAllItHolds) {
    // Made before TMPDIR is changed, so it stands in the usual place and can serve as the parent
    // of the two folders below.
    ScratchFolder tmp("scratch-tmpdir");
    setenv("TMPDIR", tmp.Path().c_str(), 1);
    const std::string a = kavro::PlatformMakeScratchFolder("probe");
    const std::string b = kavro::PlatformMakeScratchFolder("probe");
    unsetenv("TMPDIR");
    ASSERT_FALSE(a.empty());
    ASSERT_FALSE(b.empty());
    EXPECT_NE(a, b);
    EXPECT_EQ(fs::path(a).parent_path(), fs::path(tmp.Path()));
    // Searching backwards from position 0 can match at the start alone, which makes this a test
    // for the prefix.
    EXPECT_EQ(fs::path(a).filename().string().rfind("kavro-probe-", 0), 0u);
    EXPECT_TRUE(fs::is_directory(a));
    EXPECT_TRUE(fs::is_empty(a));

    fs::create_directories(a + "/deep/er");
    ASSERT_TRUE(WriteFile(a + "/deep/er/file", "x"));
    EXPECT_TRUE(kavro::PlatformRemoveTree(a));
    EXPECT_FALSE(fs::exists(a));
    // Removing a must leave its neighbour b alone, although both were made under the same name.
    EXPECT_TRUE(fs::exists(b));
    // An empty path must be refused, so that a caller whose scratch folder could not be made, and
    // who holds "", removes nothing.
    EXPECT_FALSE(kavro::PlatformRemoveTree(""));
}

TEST(ScratchFolder, NoneWhereNoneCanBeMade) {
    setenv("TMPDIR", "/nonexistent/kavro-none", 1);
    // The result must be empty, not a folder made in some other place instead.
    EXPECT_EQ(kavro::PlatformMakeScratchFolder("probe"), "");
    unsetenv("TMPDIR");
}

TEST(CopyTree, CopiesFilesAndFoldersAndTellsMissingFromFailed) {
    ScratchFolder from("copy-from"), to("copy-to");
    fs::create_directories(from.File("datas/sub"));
    ASSERT_TRUE(WriteFile(from.File("fonts.map"), "map"));
    ASSERT_TRUE(WriteFile(from.File("datas/a.col"), "aa"));
    ASSERT_TRUE(WriteFile(from.File("datas/sub/b.col"), "bb"));
    // The target is relative, so the copied link leads to the copied a.col beside it. The copy has
    // to keep it as a link, which is_symlink confirms without following it.
    fs::create_symlink("a.col", from.File("datas/link"));

    EXPECT_EQ(kavro::PlatformCopyTree(from.File("fonts.map"), to.File("fonts.map"), nullptr), kavro::CopyResult::copied);
    EXPECT_EQ(kavro::PlatformCopyTree(from.File("datas"), to.File("datas"), nullptr), kavro::CopyResult::copied);
    EXPECT_EQ(ReadFile(to.File("fonts.map")), "map");
    EXPECT_EQ(ReadFile(to.File("datas/a.col")), "aa");
    EXPECT_EQ(ReadFile(to.File("datas/sub/b.col")), "bb");
    EXPECT_TRUE(fs::is_symlink(to.File("datas/link")));
    // Again over what is there: the files are replaced.
    ASSERT_TRUE(WriteFile(from.File("fonts.map"), "new map"));
    EXPECT_EQ(kavro::PlatformCopyTree(from.File("fonts.map"), to.File("fonts.map"), nullptr), kavro::CopyResult::copied);
    EXPECT_EQ(ReadFile(to.File("fonts.map")), "new map");

    std::string why;
    // The source fonts does not exist, though fonts.map does. That gives missing rather than
    // failed, and nothing may appear at the destination.
    EXPECT_EQ(kavro::PlatformCopyTree(from.File("fonts"), to.File("fonts"), &why), kavro::CopyResult::missing);
    EXPECT_FALSE(fs::exists(to.File("fonts")));
    // Here the source exists, but the destination lies below fonts.map, a regular file, so no
    // folder can be made there.
    EXPECT_EQ(kavro::PlatformCopyTree(from.File("datas"), to.File("fonts.map/datas"), &why), kavro::CopyResult::failed);
    EXPECT_FALSE(why.empty());
}

TEST(Environment, SetReadAndRemoved) {
    std::string value = "untouched";
    kavro::PlatformSetEnvironment("KAVRO_SCRATCH_PROBE", "one value");
    EXPECT_TRUE(kavro::PlatformGetEnvironment("KAVRO_SCRATCH_PROBE", &value));
    EXPECT_EQ(value, "one value");
    // An empty value still counts as set, so the read succeeds and gives ""; the null passed
    // further down is what removes the variable.
    kavro::PlatformSetEnvironment("KAVRO_SCRATCH_PROBE", "");
    EXPECT_TRUE(kavro::PlatformGetEnvironment("KAVRO_SCRATCH_PROBE", &value));
    EXPECT_EQ(value, "");
    kavro::PlatformSetEnvironment("KAVRO_SCRATCH_PROBE", nullptr);
    // Filled again so that the failing read can be seen to leave the caller's string as it was.
    value = "untouched";
    EXPECT_FALSE(kavro::PlatformGetEnvironment("KAVRO_SCRATCH_PROBE", &value));
    EXPECT_EQ(value, "untouched");
    EXPECT_EQ(std::getenv("KAVRO_SCRATCH_PROBE"), nullptr);
}

TEST(StandardInput, ReadsAsAtItsEnd) {
    ASSERT_TRUE(kavro::PlatformEndStandardInput());
    char c = 0;
    // A read of 0 bytes means end of file; -1 would mean that the descriptor was closed or
    // unreadable.
    EXPECT_EQ(read(STDIN_FILENO, &c, 1), 0);
    EXPECT_EQ(isatty(STDIN_FILENO), 0);
}

}  // namespace
