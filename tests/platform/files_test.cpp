// Opening the library's files: only regular files, never blocking on a FIFO, never emptying anything else.
#include "platform/files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "support/files.h"

using namespace kavro;

namespace {

using kavro::FileOpenResult;

// Gives each test its own scratch folder and fails the test if that folder cannot be removed
// afterwards. The member order matters: dir is initialised from folder, so folder has to be
// declared first.
class RegularFiles : public ::testing::Test {
protected:
    void TearDown() override {
        if (!folder.Remove()) ADD_FAILURE() << "cannot remove " << dir;
    }
    ScratchFolder folder{"files"};
    const std::string dir = folder.Path();
};

TEST_F(RegularFiles, OnlyRegularFilesOpen) {
    ASSERT_TRUE(WriteFile(dir + "/file", "stored"));
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0644), 0);
    ASSERT_EQ(mkdir((dir + "/dir").c_str(), 0755), 0);
    const struct {
        std::string path;
        bool forWriting;
        FileOpenResult result;
    } cases[] = {
        {dir + "/file", false, FileOpenResult::ok},
        {dir + "/missing", false, FileOpenResult::failed},
        {dir + "/fifo", false, FileOpenResult::notRegular},
        {dir + "/fifo", true, FileOpenResult::notRegular},  // no reader: the open must not wait for one
        {dir + "/dir", false, FileOpenResult::notRegular},
        {dir + "/dir", true, FileOpenResult::notRegular},
        {"/dev/null", false, FileOpenResult::notRegular},
        {"/dev/null", true, FileOpenResult::notRegular},
        {dir + "/file/under", false, FileOpenResult::failed},
        {"", false, FileOpenResult::failed},
    };
    for (const auto& c : cases) {
        // Starts as ok, so a refused open passes its row only if the call itself stores the
        // reason.
        FileOpenResult why = FileOpenResult::ok;
        FILE* f = kavro::PlatformOpenRegularFile(c.path.c_str(), c.forWriting, &why);
        EXPECT_EQ(why, c.result) << c.path << (c.forWriting ? " for writing" : "");
        EXPECT_EQ(f != nullptr, c.result == FileOpenResult::ok) << c.path;
        if (f) {
            char buf[16] = "";
            // The read asks for 16 bytes of a file that holds 6, so a count of 6 shows that the
            // whole content came and nothing after it.
            EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 6u);
            EXPECT_EQ(std::string(buf, 6), "stored");
            std::fclose(f);
        }
    }
    // The rows above open this file for reading only, so its content must have survived them.
    EXPECT_EQ(ReadFile(dir + "/file"), "stored");
    struct stat st;
    ASSERT_EQ(stat((dir + "/fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(RegularFiles, WritingCreatesOrEmptiesARegularFileOnly) {
    // A FIFO with a reader at its other end is refused all the same, and gets no byte.
    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    // Opening a FIFO for reading would wait for a writer; O_NONBLOCK lets this open return at once
    // and keeps the read further down from waiting too.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    FileOpenResult why = FileOpenResult::ok;
    EXPECT_EQ(kavro::PlatformOpenRegularFile(fifo.c_str(), true, &why), nullptr);
    EXPECT_EQ(why, FileOpenResult::notRegular);
    char byte;
    // A FIFO without a writer reads as 0, end of file, and one with a silent writer as -1; a
    // result of 1 would mean that a byte had got through.
    EXPECT_LE(read(reader, &byte, 1), 0);
    close(reader);

    for (const std::string name : {"new", "old"}) {
        const std::string path = dir + "/" + name;
        // The old content is longer than the seven bytes of "written", so if the open did not
        // empty the file, a tail of it would follow them and the comparison would fail.
        if (name == "old") {
            ASSERT_TRUE(WriteFile(path, "a longer content than what follows"));
        }
        FILE* f = kavro::PlatformOpenRegularFile(path.c_str(), true, &why);
        ASSERT_NE(f, nullptr) << name;
        EXPECT_EQ(why, FileOpenResult::ok);
        std::fputs("written", f);
        std::fclose(f);
        EXPECT_EQ(ReadFile(path), "written") << name;
    }
}

TEST_F(RegularFiles, ReplacingWritesBesideAndRenamesOnlyOverARegularFile) {
    ASSERT_TRUE(WriteFile(dir + "/old", "a longer content than what follows"));
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0644), 0);
    ASSERT_EQ(mkdir((dir + "/dir").c_str(), 0755), 0);
    // The target is relative to the link's own folder, so the link names a regular file. Its row
    // still expects a refusal: what stands at the path counts, not what it leads to.
    ASSERT_EQ(symlink("old", (dir + "/link").c_str()), 0);
    const struct {
        std::string path;
        bool replaced;
    } cases[] = {
        {dir + "/new", true},       {dir + "/old", true},           {dir + "/fifo", false},
        {dir + "/dir", false},      {dir + "/link", false},         {dir + "/no/such/folder/file", false},
        {"", false},
    };
    for (const auto& c : cases) {
        std::string why;
        // The 7 is the length of "written". The reason doubles as a check: it must stay empty for
        // a replaced file and be filled for a refused one.
        EXPECT_EQ(kavro::PlatformReplaceFile(c.path.c_str(), "written", 7, &why), c.replaced)
            << c.path << ": " << why;
        EXPECT_EQ(why.empty(), c.replaced) << c.path;
        if (c.replaced) {
            EXPECT_EQ(ReadFile(c.path), "written") << c.path;
        }
    }
    // What was refused is as it was, and no file made on the way is left.
    struct stat st;
    // lstat looks at the entry itself. With stat, the link would be followed to old and S_ISLNK
    // could not hold.
    ASSERT_EQ(lstat((dir + "/fifo").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    ASSERT_EQ(lstat((dir + "/link").c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        (void)entry;
        ++entries;
    }
    // A temporary file left beside any of the targets would raise the count to six.
    EXPECT_EQ(entries, 5);  // new, old, fifo, dir, link
}

// Only a folder that exists and will not take a new file refuses writes; the question leaves nothing in it.
TEST_F(RegularFiles, AFolderRefusesWritesOnlyWhenCreatingInItIsNotAllowed) {
    ASSERT_EQ(mkdir((dir + "/open").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir + "/closed").c_str(), 0755), 0);
    ASSERT_TRUE(WriteFile(dir + "/file", "x"));
    EXPECT_FALSE(PlatformFolderRefusesWrites((dir + "/open").c_str()));
    // Finding out whether a folder takes files may involve creating one, so the folder must be
    // empty again after the question.
    EXPECT_TRUE(std::filesystem::is_empty(dir + "/open"));
    EXPECT_FALSE(PlatformFolderRefusesWrites((dir + "/missing").c_str()));
    EXPECT_FALSE(PlatformFolderRefusesWrites((dir + "/file").c_str()));
    EXPECT_FALSE(PlatformFolderRefusesWrites(""));
    // Being a local, closed is destroyed when the test body ends, before TearDown removes the
    // scratch folder that contains it.
    ReadOnlyFolder closed(dir + "/closed");
    // Stops here if the folder can still be written to, since the expectation below means
    // something only for a folder that does refuse.
    ASSERT_TRUE(closed.Refuses());
    EXPECT_TRUE(PlatformFolderRefusesWrites((dir + "/closed").c_str()));
}

// A folder's entries come sorted by name, letters of either case alike and then by their bytes, "." and
// ".." left out, a link taken as what it names; a
// folder that cannot be read, or is no folder, gives false and the reason.
TEST_F(RegularFiles, AFolderIsReadSortedByName) {
    ASSERT_EQ(mkdir((dir + "/list").c_str(), 0755), 0);
    ASSERT_EQ(mkdir((dir + "/list/b-folder").c_str(), 0755), 0);
    // The names are made out of order and include b and B, which need a file system that tells
    // case apart. As letters these two are equal, so their bytes decide: B is 0x42 and comes
    // before b, 0x62.
    for (const char* name : {"c", "b", "B", "a\xc3\xa9", "a"}) ASSERT_TRUE(WriteFile(dir + "/list/" + name, "x"));
    ASSERT_EQ(symlink("b-folder", (dir + "/list/d-link").c_str()), 0);
    // A link to nothing must still be listed, as an entry that is not a folder, rather than make
    // the whole read fail.
    ASSERT_EQ(symlink("nowhere", (dir + "/list/e-broken").c_str()), 0);
    std::vector<FolderEntry> entries;
    std::string why;
    ASSERT_TRUE(PlatformReadFolder((dir + "/list").c_str(), &entries, &why));
    std::vector<std::pair<std::string, bool>> got;
    for (const FolderEntry& e : entries) got.emplace_back(e.name, e.folder);
    const std::vector<std::pair<std::string, bool>> expected = {
        {"a", false}, {"a\xc3\xa9", false}, {"B", false}, {"b", false}, {"b-folder", true},
        {"c", false}, {"d-link", true}, {"e-broken", false}};
    EXPECT_EQ(got, expected);
    for (const std::string& bad : {dir + "/missing", dir + "/list/c", std::string()}) {
        why.clear();
        EXPECT_FALSE(PlatformReadFolder(bad.c_str(), &entries, &why)) << bad;
        // On the first pass entries still holds the eight from the successful read, so this shows
        // that a failed read empties the list.
        EXPECT_TRUE(entries.empty());
        EXPECT_FALSE(why.empty()) << bad;
    }
    UnreadableFolder closed(dir + "/list");
    ASSERT_TRUE(closed.Refuses());
    EXPECT_FALSE(PlatformReadFolder((dir + "/list").c_str(), &entries, &why));
}

}  // namespace
