// The operating system's services: the user's state folder for a program.
#include "platform/os.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/files.h"

using namespace kavro;

namespace {

// The variables of the state and cache folders, set for a case and given back after it.
class StateFolder : public ::testing::Test {
protected:
    ScratchFolder folder{"state"};
    const std::string dir = folder.Path();
    void SetUp() override {
        for (size_t i = 0; i < 3; i++) {
            const char* v = std::getenv(names[i]);
            had[i] = v != nullptr;
            if (v) saved[i] = v;
        }
    }
    void TearDown() override {
        for (size_t i = 0; i < 3; i++) {
            if (had[i]) setenv(names[i], saved[i].c_str(), 1);
            else unsetenv(names[i]);
        }
    }

private:
    const char* names[3] = {"XDG_STATE_HOME", "XDG_CACHE_HOME", "HOME"};
    bool had[3] = {};
    std::string saved[3];
};

TEST_F(StateFolder, IsMadeUnderTheVariableOrTheHomeFolder) {
    setenv("HOME", (dir + "/home").c_str(), 1);
    struct Case {
        const char* state;  // XDG_STATE_HOME below the scratch folder, "=" followed by a value as it stands, or null
        std::string made;
    };
    for (const Case& c : {Case{"/xdg", dir + "/xdg/kavro/prog"}, Case{"/xdg/", dir + "/xdg/kavro/prog"},
                          Case{"=relative", dir + "/home/.local/state/kavro/prog"},
                          Case{"=", dir + "/home/.local/state/kavro/prog"},
                          Case{nullptr, dir + "/home/.local/state/kavro/prog"}}) {
        SCOPED_TRACE(c.state ? c.state : "(unset)");
        if (!c.state) unsetenv("XDG_STATE_HOME");
        else if (c.state[0] == '=') setenv("XDG_STATE_HOME", c.state + 1, 1);
        else setenv("XDG_STATE_HOME", (dir + c.state).c_str(), 1);
        std::string made, why;
        EXPECT_TRUE(PlatformStateFolder("prog", &made, &why)) << why;
        EXPECT_EQ(made, c.made);
        EXPECT_TRUE(std::filesystem::is_directory(c.made));
        // Made once, found the next time.
        EXPECT_TRUE(PlatformStateFolder("prog", &made, &why)) << why;
    }
}

// The cache folder follows the same rules under its own variable, with no program's name below it.
TEST_F(StateFolder, TheCacheFolderIsMadeUnderItsVariableOrTheHomeFolder) {
    setenv("HOME", (dir + "/home").c_str(), 1);
    std::string made, why;
    setenv("XDG_CACHE_HOME", (dir + "/cache/").c_str(), 1);
    EXPECT_TRUE(PlatformCacheFolder(&made, &why)) << why;
    EXPECT_EQ(made, dir + "/cache/kavro");
    setenv("XDG_CACHE_HOME", "relative", 1);
    EXPECT_TRUE(PlatformCacheFolder(&made, &why)) << why;
    EXPECT_EQ(made, dir + "/home/.cache/kavro");
    EXPECT_TRUE(std::filesystem::is_directory(made));
}

TEST_F(StateFolder, IsRefusedWithoutAProgramNameOrWhereAFileStandsInItsWay) {
    setenv("XDG_STATE_HOME", (dir + "/xdg").c_str(), 1);
    for (const char* name : {"", ".", "..", "a/b"}) {
        std::string made = "kept?", why;
        EXPECT_FALSE(PlatformStateFolder(name, &made, &why)) << name;
        EXPECT_EQ(made, "");
        EXPECT_FALSE(why.empty());
    }
    ASSERT_TRUE(WriteFile(dir + "/xdg", "a file"));
    std::string made, why;
    EXPECT_FALSE(PlatformStateFolder("prog", &made, &why));
    EXPECT_EQ(why, dir + "/xdg: Not a directory");
    EXPECT_EQ(ReadFile(dir + "/xdg"), "a file");
}

}  // namespace
