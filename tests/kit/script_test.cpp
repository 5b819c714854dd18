// Headless input scripts read from text and files: every command, bad lines named by their number, and
// scripts written carelessly or with ill will (lines and scripts past their bounds, waits the virtual clock
// cannot hold, unknown words that would flood the terminal, files that are not scripts).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "kit/kit_internal.h"
#include "kit/script.h"
#include "kit_fixture.h"

using namespace kavro;

namespace {

// Checks the input script language from parsing to playing. Most tests hand text to KitParseScript
// and look at the commands or at the error's line and message; others read the same text through a
// file, or load it and poll for events so that it plays. The clipboard tests share the headless
// device's script and clipboard, which their fixture clears afterwards. Runs that must end the
// program are made in a child process and judged by exit status and message.
std::string Repeat(const std::string& line, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += line;
    return s;
}

// Binary mode keeps "\r\n" and odd bytes as given. The stream is a temporary, closed at the end of
// its statement, so the file is complete when the path is returned; the caller removes it.
std::string TempFile(const std::string& name, const std::string& text) {
    const std::string path = std::string(KAVRO_BINARY_DIR) + "/kit_script_" + name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
}

}  // namespace

TEST(KitScript, ReadsEveryCommand) {
    const std::string text =
        "# a comment\n"
        "move 10 20   # trailing comment\n"
        "down\n"
        "up right\n"
        "click 0x10 5\n"
        "key 0x1000\n"
        "key 13 0x04\n"
        "type a#b \xC3\xA9\n"
        "shift 3\n"
        "wait 25\n"
        "shot out.png\r\n"
        "\n";
    std::vector<ScriptCommand> cmds;
    HeadlessScriptError err;
    ASSERT_TRUE(KitParseScript(text, &cmds, &err)) << err.line << ": " << err.message;
    ASSERT_EQ(cmds.size(), 10u);
    EXPECT_EQ(cmds[0].kind, ScriptCommand::Move);
    EXPECT_EQ(cmds[0].b, 20);
    EXPECT_EQ(cmds[0].line, 2);
    // A bare "down" means the left button.
    EXPECT_EQ(cmds[1].a, MOUSE_LEFT_BUTTON);
    EXPECT_EQ(cmds[2].a, MOUSE_RIGHT_BUTTON);
    EXPECT_EQ(cmds[3].a, 16);
    EXPECT_EQ(cmds[4].a, KEY_SCAN + 0x10) << "the library's Alt+Q becomes the kit's 0x100 + scan code";
    // -1 marks a key line that gives no shift state, which keeps it apart from a given 0.
    EXPECT_EQ(cmds[4].b, -1);
    EXPECT_EQ(cmds[5].a, 13);
    EXPECT_EQ(cmds[5].b, 4);
    EXPECT_EQ(cmds[6].text, "a#b \x82") << "type keeps '#' and turns UTF-8 into code page 437";
    EXPECT_EQ(cmds[8].a, 25);
    // The line ends in "\r\n", and the carriage return must not become part of the file name.
    EXPECT_EQ(cmds[9].text, "out.png");
}

// The clipboard's two words take the rest of the line after one blank as it stands: '#' and bytes of any
// kind are text, and nothing is an empty clipboard.
TEST(KitScript, ClipAndClipisTakeTheRestOfTheLineAsItStands) {
    std::vector<ScriptCommand> cmds;
    HeadlessScriptError err;
    // "clipis" is followed by two blanks: the first separates, the second belongs to the text.
    // Unlike "type", these words keep their UTF-8 bytes unconverted, and even the lone 0xFF stays.
    ASSERT_TRUE(KitParseScript("clip Zo\xC3\xAB #1\nclipis  a\xFF\nclip\nclipis\n", &cmds, &err)) << err.message;
    ASSERT_EQ(cmds.size(), 4u);
    const struct {
        ScriptCommand::Kind kind;
        const char* text;
    } expected[] = {{ScriptCommand::Clip, "Zo\xC3\xAB #1"},
                    {ScriptCommand::ClipIs, " a\xFF"},
                    {ScriptCommand::Clip, ""},
                    {ScriptCommand::ClipIs, ""}};
    for (size_t i = 0; i < cmds.size(); ++i) {
        EXPECT_EQ(cmds[i].kind, expected[i].kind) << i;
        EXPECT_EQ(cmds[i].text, expected[i].text) << i;
    }
}

TEST(KitScript, DownAndUpNameEveryButtonOfTheInputKinds) {
    // Taken by reference because the last check compares addresses; a copy of the entry would have
    // a different one.
    for (const KitInputKind& kind : KitInputKinds) {
        // Entries without a word cannot be written in a script, and those with button 0 have no
        // button to press or release.
        if (!kind.word || kind.button == 0) continue;
        std::vector<ScriptCommand> cmds;
        HeadlessScriptError err;
        const std::string verb = kind.press ? "down" : "up";
        ASSERT_TRUE(KitParseScript(verb + " " + kind.word + "\n", &cmds, &err)) << verb << " " << kind.word;
        ASSERT_EQ(cmds.size(), 1u);
        EXPECT_EQ(cmds[0].kind, kind.press ? ScriptCommand::Down : ScriptCommand::Up);
        EXPECT_EQ(cmds[0].a, kind.button) << kind.word;
        // Played, it is the kit event of the table's entry.
        EXPECT_EQ(KitButtonKind(cmds[0].a, kind.press), &kind);
    }
}

// Each wheel of the input kinds is a verb of its own, with its notches: negative up (or left).
TEST(KitScript, EveryWheelOfTheInputKindsIsAVerbWithItsNotches) {
    int wheels = 0;
    for (const KitInputKind& kind : KitInputKinds) {
        if (kind.eventKind != evWheel) continue;
        ++wheels;
        // One value for each direction, and 1000, the largest count a line may give.
        for (const int steps : {-3, 1, 1000}) {
            std::vector<ScriptCommand> cmds;
            HeadlessScriptError err;
            const std::string line = std::string(kind.word) + " " + std::to_string(steps) + "  # notches\n";
            ASSERT_TRUE(KitParseScript(line, &cmds, &err)) << line << err.message;
            ASSERT_EQ(cmds.size(), 1u);
            EXPECT_EQ(cmds[0].kind, ScriptCommand::Wheel) << line;
            EXPECT_EQ(cmds[0].a, steps) << line;
            // All wheels share the kind Wheel, so the flag in b is what tells one from another.
            EXPECT_EQ(cmds[0].b, kind.flag) << line;
        }
    }
    // Without this count the test would pass even if the loop met no wheel at all.
    EXPECT_EQ(wheels, 2) << "up and down, and across";
}

TEST(KitScript, ABadLineIsNamedByItsNumber) {
    struct Case { const char* text; int line; const char* says; } cases[] = {
        {"move 1\n", 1, "move"},
        {"move 1 2\nmove a b\n", 2, "move"},
        {"click 1 2 3\n", 1, "click"},
        {"down centre\n", 1, "expected left, right or middle"},
        {"up left right\n", 1, "expected left, right or middle"},
        {"key\n", 1, "key"},
        {"key 0x1001\n", 1, "key"},   // neither a character nor a scan code
        {"key 65 99999\n", 1, "shift"},
        {"shift\n", 1, "shift"},
        {"wait -1\n", 1, "wait"},
        {"wait 10x\n", 1, "wait"},
        {"shot\n", 1, "shot"},
        {"# ok\n\njump 1 2\n", 3, "unknown command"},
        {"type\n", 1, "type"},
        {"type \xE2\x82\xAC\n", 1, "code page 437"},  // the euro sign is not in it
        {"wheel\n", 1, "wheel: expected the notches"},
        {"wheel 0\n", 1, "wheel: expected the notches"},
        {"hwheel 1 2\n", 1, "hwheel: expected the notches"},
        {"wheel -1001\n", 1, "from -1000 (up) to 1000 (down)"},
        {"up wheel\n", 1, "expected left, right or middle"},
    };
    for (const Case& c : cases) {
        HeadlessScriptError err;
        // The list of commands is optional: with null the text is only checked.
        EXPECT_FALSE(KitParseScript(c.text, nullptr, &err)) << c.text;
        EXPECT_EQ(err.line, c.line) << c.text;
        EXPECT_NE(err.message.find(c.says), std::string::npos) << c.text << " -> " << err.message;
    }
}

TEST(KitScript, LinesScriptsAndWaitsPastTheirBoundsAreBadLines) {
    // "type " takes 5 bytes, so 4091 letters make a line of 4096. The line end is not counted,
    // neither "\n" nor "\r\n".
    const std::string longest(HeadlessScriptLineLimit - 5, 'a');  // with "type ", exactly the bound
    // Lines of 1024 bytes with their ends: the script reaches its size exactly at the last of them.
    const std::string kilo = std::string(1023, '#') + "\n";
    // 16777216 / 1024 gives 16384 lines, so the line that goes past the size is number 16385.
    const int fill = static_cast<int>(HeadlessScriptSizeLimit / kilo.size());
    struct Case {
        const char* what;
        std::string text;
        int line;  // 0: accepted
        const char* says;
    } cases[] = {
        {"a line at the bound", "key 65\ntype " + longest + "\n", 0, ""},
        {"a line at the bound, CRLF", "type " + longest + "\r\nkey 65\r\n", 0, ""},
        {"a line one byte past", "key 65\ntype " + longest + "b\n", 2, "longer than 4096 bytes"},
        {"a megabyte line", "key 65\n" + std::string(1 << 20, 'x'), 2, "longer than 4096 bytes"},
        {"a script at its size", Repeat(kilo, fill), 0, ""},
        {"a script one line past", Repeat(kilo, fill) + "key 65\n", fill + 1, "longer than 16777216 bytes"},
        {"waits up to the clock's bound", Repeat("wait 100000000\n", 10), 0, ""},
        {"one hundredth past it", Repeat("wait 100000000\n", 10) + "key 65\nwait 1\n", 12, "add up to more"},
        {"22 of the longest waits", Repeat("wait 100000000\n", 22), 11, "add up to more"},
    };
    for (const Case& c : cases) {
        HeadlessScriptError err;
        std::vector<ScriptCommand> cmds;
        EXPECT_EQ(KitParseScript(c.text, &cmds, &err), c.line == 0) << c.what;
        // An accepted script leaves the line at 0, so the same column serves good and bad cases.
        EXPECT_EQ(err.line, c.line) << c.what << ": " << err.message;
        EXPECT_NE(err.message.find(c.says), std::string::npos) << c.what << ": " << err.message;
        HeadlessScriptError loaded;
        EXPECT_EQ(HeadlessLoadScript(c.text, &loaded), c.line == 0) << c.what << " through the test interface";
        EXPECT_EQ(loaded.line, c.line) << c.what;
    }
    // The accepted scripts were loaded for playing, and a later test would otherwise receive their
    // events.
    HeadlessClearScript();
}

TEST(KitScript, AnUnknownWordIsEchoedShortAndWithoutControlBytes) {
    // Only the first 40 bytes of a long word are echoed, then "...". Control bytes and those from
    // 0x80 up appear as \x and two hex digits. The 4000 letters keep the line under 4096 bytes, so
    // it is the word that is refused and not the length.
    const struct {
        std::string word;
        std::string shown;
    } cases[] = {
        {std::string(4000, 'y'), "\"" + std::string(40, 'y') + "...\""},
        {"\x1b]0;owned\x07", "\"\\x1B]0;owned\\x07\""},
        {"\x1b[2J", "\"\\x1B[2J\""},
        {"d\xC3\xA9j\xC3\xA0", "\"d\\xC3\\xA9j\\xC3\\xA0\""},
        {"jump", "\"jump\""},
        {std::string("wheel\0", 6), "\"wheel\\x00\""},  // a verb's start is no verb
    };
    for (const auto& c : cases) {
        HeadlessScriptError err;
        EXPECT_FALSE(KitParseScript("key 65\n" + c.word + " 1 2\n", nullptr, &err)) << c.shown;
        EXPECT_EQ(err.line, 2);
        EXPECT_EQ(err.message, "unknown command " + c.shown);
        // Taken as unsigned char because a signed one would make bytes from 0x80 up negative and
        // so less than 0x20.
        for (unsigned char ch : err.message) EXPECT_GE(ch, 0x20) << c.shown;
        // The longest echo here gives 16 + 2 + 40 + 3 = 61 bytes: the fixed words, the quotes, the
        // letters and the dots.
        EXPECT_LE(err.message.size(), 70u);
    }
}

// The file reader takes the same lines as the text parser: ends, a last line without one, blank lines, and a
// bad line reported with the same number and reason.
TEST(KitScript, TheFileReaderAgreesWithTheTextParser) {
    // The third text goes wrong on its second line, the fourth is 4101 bytes long on its first,
    // and the last is an empty file, which both readers must treat alike.
    const std::string texts[] = {
        "move 1 2\r\nclick 3 4\n\n# note\ntype a#b\nwait 7",
        "key 65\n\n\nshift 3\n",
        "wait 1\nmove 1\n",
        "type " + std::string(HeadlessScriptLineLimit, 'q') + "\nkey 65\n",
        "",
    };
    int n = 0;
    for (const std::string& text : texts) {
        const std::string path = TempFile("agree" + std::to_string(n++), text);
        std::vector<ScriptCommand> fromText, fromFile;
        HeadlessScriptError textError, fileError;
        const bool textOk = KitParseScript(text, &fromText, &textError);
        EXPECT_EQ(KitReadScriptFile(path.c_str(), &fromFile, &fileError), textOk) << text.substr(0, 40);
        EXPECT_EQ(fileError.line, textError.line);
        EXPECT_EQ(fileError.message, textError.message);
        // Compared for refused texts as well, so both readers must leave the same number of
        // commands after an error. It also guards the indexing below.
        ASSERT_EQ(fromFile.size(), fromText.size());
        for (size_t i = 0; i < fromFile.size(); ++i) {
            EXPECT_EQ(fromFile[i].kind, fromText[i].kind);
            EXPECT_EQ(fromFile[i].a, fromText[i].a);
            EXPECT_EQ(fromFile[i].b, fromText[i].b);
            EXPECT_EQ(fromFile[i].text, fromText[i].text);
            EXPECT_EQ(fromFile[i].line, fromText[i].line);
        }
        std::remove(path.c_str());
    }
}

TEST(KitScript, WhatIsNoScriptFileCannotBeRead) {
    for (const char* path : {KAVRO_BINARY_DIR, "/nonexistent/script", "/"}) {
        HeadlessScriptError err;
        std::vector<ScriptCommand> cmds;
        EXPECT_FALSE(KitReadScriptFile(path, &cmds, &err)) << path;
        EXPECT_EQ(err.line, 0) << path;
        EXPECT_FALSE(err.message.empty()) << path;
    }
    // In this style the child starts the test program afresh and runs this test up to the
    // statement.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The variable is set inside the child and so never reaches the other tests. Exit status 0
    // would mean that graphics opened despite the unreadable script.
    EXPECT_EXIT(
        {
            setenv("KAVRO_INPUT", KAVRO_BINARY_DIR, 1);
            HeadlessForce();
            GrSetMode(GrModeGraphics, 32, 32, 16);
            std::exit(0);
        },
        ::testing::ExitedWithCode(2), "input script .*: cannot be read \\(Is a directory\\)");
}

// The desktop's clipboard of the headless device, between the program (code page 437), the script and the
// test interface (UTF-8).
class KitClipboard : public KitScreen {
protected:
    // Script and clipboard are emptied while the screen is still open, before the base class
    // closes down, so that no test starts with another's text.
    void TearDown() override {
        HeadlessClearScript();
        HeadlessSetClipboard("");
        KitScreen::TearDown();
    }
    static std::string Desktop() {
        // Null means there is no new text from another program. It is turned into a visible word
        // because a std::string cannot be made from a null pointer.
        const char* text = GrDesktopClipboardText();
        return text ? text : "(none)";
    }
    static int Next() {
        MouseEvent ev;
        // Polling returns at once when nothing is waiting; 0 then stands for no key.
        return MouseGetEvent(MOUSE_ALL | MOUSE_POLL, &ev) ? ev.key : 0;
    }
    // The next key, past the program's idle turns.
    static int NextKey() {
        // Five polls are the limit, so a script that yields no key fails the test instead of
        // hanging it.
        for (int i = 0; i < 5; ++i)
            if (const int key = Next()) return key;
        return 0;
    }
};

TEST_F(KitClipboard, AnotherProgramsTextIsToldFromTheProgramsOwn) {
    HeadlessSetClipboard("");
    EXPECT_EQ(Desktop(), "(none)") << "no text";
    // The two UTF-8 bytes C3 AB become the single code page 437 byte 0x89.
    HeadlessSetClipboard("Zo\xC3\xAB");
    EXPECT_EQ(Desktop(), "Zo\x89");
    EXPECT_EQ(Desktop(), "Zo\x89") << "still there at the next read";
    // The other direction: 0x81 goes out as the UTF-8 bytes C3 BC.
    GrSetDesktopClipboard("M\x81ller");
    EXPECT_EQ(HeadlessClipboard(), "M\xC3\xBCller");
    EXPECT_EQ(Desktop(), "(none)") << "the program's own text is nothing new";
    // The three bytes of the euro sign give one '?', not three.
    HeadlessSetClipboard("a\xE2\x82\xAC");
    EXPECT_EQ(Desktop(), "a?") << "what the code page lacks is '?'";
    // The explicit length keeps the character 0 inside the string; the program reads a C string,
    // which would end there, so it gets '?' in its place.
    HeadlessSetClipboard(std::string("a\0b", 3));
    EXPECT_EQ(Desktop(), "a?b") << "a character 0 does not cut the text";
    GrSetDesktopClipboard(nullptr);
    EXPECT_EQ(HeadlessClipboard(), "");
}

TEST_F(KitClipboard, AScriptSetsTheClipboardAndChecksIt) {
    ASSERT_TRUE(HeadlessLoadScript("clip x \xC3\xAB\nclipis x \xC3\xAB\nkey 65\n", nullptr));
    EXPECT_EQ(NextKey(), 65) << "clip and a clipis that agrees go on to the next line";
    EXPECT_EQ(Desktop(), "x \x89");
    // The clipboard still holds text from the script before, so a bare "clip" must really empty it
    // for the bare "clipis" to agree.
    ASSERT_TRUE(HeadlessLoadScript("clip\nclipis\nkey 66\n", nullptr));
    EXPECT_EQ(NextKey(), 66);
    EXPECT_EQ(HeadlessClipboard(), "");
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            GrSetDesktopClipboard("ab\x89");
            HeadlessLoadScript("key 65\nclipis abc\nkey 66\n", nullptr);
            for (int i = 0; i < 10; ++i) Next();
            std::exit(0);
        },
        ::testing::ExitedWithCode(HeadlessClipStatus),
        "input script \\(test\\) line 2: clipis: the clipboard holds \"ab\\\\xC3\\\\xAB\", not \"abc\"");
}
