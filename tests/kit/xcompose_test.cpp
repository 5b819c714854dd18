// The compose table cut to code page 437: found as libX11 finds the locale's, its includes followed, each
// sequence as last defined, and kept only when it types one character of the code page.
#include <gtest/gtest.h>

#include <map>
#include <vector>
#include <string>

#include "kit/xcompose.h"

using namespace kavro;

namespace {

struct Files {
    std::map<std::string, std::string> files;
    KitComposeSystem System(const std::string& locale) const {
        KitComposeSystem s;
        s.localeName = locale;
        s.localeDir = "/x";
        s.home = "/home/u";
        s.read = [this](const std::string& path, std::string* text) {
            auto found = files.find(path);
            if (found == files.end()) return false;
            *text = found->second;
            return true;
        };
        return s;
    }
};

Files Standard() {
    Files f;
    f.files["/x/locale.alias"] = "# aliases\nC.UTF-8:\t\ten_US.UTF-8\nde_DE.utf8\t\tde_DE.UTF-8\nen_US\ten_US.ISO8859-1\n";
    f.files["/x/compose.dir"] =
        "# tables\niso8859-1/Compose:\ten_US.ISO8859-1\nen_US.UTF-8/Compose:\ten_US.UTF-8\n"
        "de_DE.UTF-8/Compose\tde_DE.UTF-8\nbroken/Compose:\txx_XX.UTF-8\n";
    f.files["/x/en_US.UTF-8/Compose"] =
        "# The table\n"
        "<dead_acute> <e>\t\t\t: \"\xC3\xA9\"   eacute # E WITH ACUTE\n"
        "<dead_acute> <w>\t\t\t: \"\xE1\xBA\x83\"   wacute # not in the code page\n"
        "<Multi_key> <a> <a>  : \"\xC3\xA5\" aring\n"
        "<Multi_key> <o> <e>  : \"\xC5\x93\" oe\n"
        "<Multi_key> <quotedbl> <quotedbl> : \"\\\"\" quotedbl\n"
        "<Multi_key> <backslash> <o> : \"\\202\"\n"                   // an octal escape: a byte that is no UTF-8
        "<Multi_key> <x> <x> : \"\\x41\"\n"                          // a hex escape: 'A'
        "<Multi_key> <s> <s> : ssharp\n"                             // a keysym alone: no string to tell by
        "<Multi_key> <c> <c> : \"cc\"\n"                              // two characters
        "Shift <dead_grave> <a> : \"\xC3\xA0\"\n"                     // a modifier
        "<dead_tilde> <n> : \"\xC3\xB1\"\n"
        "<dead_tilde> <n> : \"\xC5\x84\"\n"                           // redefined out of the code page
        "<dead_caron> <c> : \"\xC4\x8D\"\n"
        "<dead_caron>   <c> : \"\xC3\xA7\"\n"                         // redefined into it, spaced otherwise
        "not a production\n";
    return f;
}

}  // namespace

TEST(KitComposeTable, TheLocalesTableIsCutToWhatTheCodePageShows) {
    const Files f = Standard();
    std::string table, why;
    int sequences = 0;
    ASSERT_TRUE(KitCutComposeTable(f.System("C.UTF-8"), &table, &sequences, &why)) << why;
    EXPECT_EQ(sequences, 12);  // the redefined ones once
    EXPECT_EQ(table,
              "# /x/en_US.UTF-8/Compose, cut to the sequences that type a character of code page 437\n"
              "<dead_acute> <e>\t\t\t: \"\xC3\xA9\"   eacute # E WITH ACUTE\n"
              "<Multi_key> <a> <a>  : \"\xC3\xA5\" aring\n"
              "<Multi_key> <quotedbl> <quotedbl> : \"\\\"\" quotedbl\n"
              "<Multi_key> <x> <x> : \"\\x41\"\n"
              "Shift <dead_grave> <a> : \"\xC3\xA0\"\n"
              "<dead_caron>   <c> : \"\xC3\xA7\"\n");
}

TEST(KitComposeTable, IncludesAreFollowedAndLaterLinesOverride) {
    Files f = Standard();
    // A locale's table that takes the common one and changes two sequences, as pt_BR's does.
    f.files["/x/de_DE.UTF-8/Compose"] =
        "include \"%S/en_US.UTF-8/Compose\"\n"
        "<dead_acute> <e> : \"\xC4\x99\"\n"  // now out of the code page: the common one's is dropped
        "<dead_acute> <w> : \"\xC3\xBC\"\n"  // now in it
        "include \"%H/extra\"\n";
    f.files["/home/u/extra"] = "<Multi_key> <z> : \"\xC3\xBF\"\n";
    std::string table, why;
    int sequences = 0;
    ASSERT_TRUE(KitCutComposeTable(f.System("de_DE.utf8"), &table, &sequences, &why)) << why;
    EXPECT_EQ(table.find("<dead_acute> <e>"), std::string::npos) << table;
    EXPECT_NE(table.find("<dead_acute> <w> : \"\xC3\xBC\""), std::string::npos) << table;
    EXPECT_NE(table.find("<Multi_key> <z>"), std::string::npos) << table;
    EXPECT_NE(table.find("aring"), std::string::npos) << table;
    EXPECT_EQ(sequences, 13);
    // %L in a table names the locale's own (a user's table usually starts with it).
    f.files["/x/de_DE.UTF-8/Compose"] = "include \"%L-part\"\n";
    f.files["/x/de_DE.UTF-8/Compose-part"] = "<a> <b> : \"\xC3\xA4\"\n";
    ASSERT_TRUE(KitCutComposeTable(f.System("de_DE.UTF-8"), &table, &sequences, &why)) << why;
    EXPECT_NE(table.find("<a> <b>"), std::string::npos) << table;
}

TEST(KitComposeTable, ATableThatCannotBeToldForCertainIsLeftToLibX11) {
    struct Case {
        const char* what;
        const char* locale;
        const char* file;     // a table to put in place of the common one (nullptr: as it is)
        const char* because;  // in the reason given
    } cases[] = {
        {"a locale that is not UTF-8", "en_US", nullptr, "not UTF-8"},
        {"the C locale", "", nullptr, "not UTF-8"},
        {"a UTF-8 locale the tables do not name", "sv_SE.UTF-8", nullptr, "no compose table"},
        {"a named table that is missing", "xx_XX.UTF-8", nullptr, "cannot read"},
        {"an include that is missing", "C.UTF-8", "include \"/nowhere\"\n", "cannot read the compose table /nowhere"},
        {"an include naming no file", "C.UTF-8", "include \"\n", "names no file"},
        {"an include of itself", "C.UTF-8", "include \"%L\"\n", "nested deeper"},
    };
    for (const Case& c : cases) {
        Files f = Standard();
        if (c.file) f.files["/x/en_US.UTF-8/Compose"] = c.file;
        std::string table = "old", why;
        int sequences = -1;
        EXPECT_FALSE(KitCutComposeTable(f.System(c.locale), &table, &sequences, &why)) << c.what;
        EXPECT_NE(why.find(c.because), std::string::npos) << c.what << ": " << why;
        EXPECT_TRUE(table.empty()) << c.what;
        EXPECT_EQ(sequences, 0) << c.what;
    }
}

// The system's own table, where it is installed: every sequence kept types one character of the code page,
// and the common ones are there.
TEST(KitComposeTable, TheSystemsTableIsCutToAFewHundred) {
    Files none;
    KitComposeSystem s = none.System("C.UTF-8");
    s.localeDir = "/usr/share/X11/locale";
    s.read = [](const std::string& path, std::string* text) {
        FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) return false;
        char buffer[4096];
        size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) text->append(buffer, n);
        std::fclose(file);
        return true;
    };
    std::string table, why;
    int sequences = 0;
    if (!KitCutComposeTable(s, &table, &sequences, &why)) GTEST_SKIP() << "no system compose table: " << why;
    size_t lines = 0;
    for (char c : table) lines += c == '\n';
    EXPECT_GT(sequences, 3000);
    EXPECT_GT(lines, 150u);
    EXPECT_LT(lines, 600u);
    EXPECT_NE(table.find("<dead_acute> <e>"), std::string::npos);
    EXPECT_NE(table.find("<dead_diaeresis> <u>"), std::string::npos);
    EXPECT_EQ(table.find("<dead_acute> <w>"), std::string::npos);
}

TEST(KitComposeTable, AKeptTableNamesItsSourcesAsTheyWere) {
    const std::vector<KitComposeSource> sources = {{"/x/locale.alias", 12, 1700000000123456789},
                                                   {"/x/a folder/Compose", 512443, 5}};
    const std::string table = "# cut\n<dead_acute> <e> : \"\xC3\xA9\"\n";
    const std::string text = KitComposeKeptText(sources, table);
    EXPECT_EQ(text.substr(text.size() - table.size()), table);
    std::vector<KitComposeSource> read;
    ASSERT_TRUE(KitComposeKeptSources(text, &read));
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1].path, "/x/a folder/Compose");  // a path with a blank in it
    EXPECT_EQ(read[1].size, 512443);
    EXPECT_EQ(read[0].modifiedNs, 1700000000123456789);
    // Anything else is no kept table: it is cut again.
    for (const std::string& bad : {std::string(), table, text.substr(0, 40), std::string("# KAVRO compose table, cut: 2\n"),
                                   std::string("# KAVRO compose table, cut: 1\n# source x y /p\n# sources end\n"),
                                   std::string("# KAVRO compose table, cut: 1\n# source 1 2 /p\n")})
        EXPECT_FALSE(KitComposeKeptSources(bad, &read)) << bad;
}
