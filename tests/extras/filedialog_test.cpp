// The file dialog on the headless display over a scratch folder tree: what its lists show, keys and
// clicks that go into folders and choose files, the question before replacing, an unreadable folder, a
// path too long for the caller's buffer, and names the code page lacks.
#include "extras/filedialog.h"

#include <cstring>
#include <string>
#include <vector>

#include "extras/extras.h"
#include "extras/listbox.h"
#include "extras/messagebox.h"
#include "gadgets/editline.h"
#include "gadgets/statictext.h"
#include "support/files.h"
#include "support/gadgets.h"
#include "windows/desktop.h"

using namespace kavro;

namespace {

const std::string LongName = std::string(100, 'l') + ".txt";
const std::string Unshowable = "\xe6\x97\xa5.txt";  // a character the code page lacks
const std::string NoUtf8 = "bad\xff.txt";           // a byte that is no UTF-8
const std::string Accented = "caf\xc3\xa9.txt";     // in the code page as 0x82

class FileDialogTest : public GadgetTest {
protected:
    ScratchFolder root{"filedlg"};

    void SetUp() override {
        GadgetTest::SetUp();
        StartExtras();
        for (const char* folder : {"sub", "locked", "zdir"})
            std::filesystem::create_directory(root.File(folder));
        for (const std::string& file : {std::string("a.txt"), std::string("b.log"), std::string("c.png"),
                                        std::string("notes.TXT"), LongName, Unshowable, NoUtf8, Accented,
                                        std::string("sub/inner.txt")})
            ASSERT_TRUE(WriteFile(root.File(file), "x"));
    }

    static void Type(const std::string& text) {
        for (char c : text) HeadlessPushKey(uint16_t((unsigned char)c), 0);
    }
    static std::vector<std::string> Items(TListBox* list) {
        std::vector<std::string> items;
        for (int32_t i = 0; i < list->ItemCount(); ++i) items.push_back(list->ItemText(i));
        return items;
    }
    // Runs the dialog over root with the input already pushed; the path buffer starts as "unchanged".
    int32_t Run(uint16_t flags, std::string* path, int32_t size = 1024) {
        std::vector<char> buffer(size_t(std::max(size, 16)), '\0');
        std::strcpy(buffer.data(), "unchanged");
        const int32_t answer = FileDialog("Choose", root.Path().c_str(), "*.txt;*.log", buffer.data(), size, flags);
        *path = buffer.data();
        EXPECT_EQ(FirstChildOf<TFileDialog>(desktop), nullptr);
        EXPECT_EQ(FirstChildOf<TMessageBox>(desktop), nullptr);
        Settle();
        HeadlessAdvanceClock(100);
        return answer;
    }
};

TEST(FileNameMatchesTest, PatternsOfStarsAndMarksInEitherCase) {
    struct Case {
        const char* name;
        const char* patterns;
        bool matches;
    };
    const Case cases[] = {
        {"a.txt", "*.txt;*.log", true},   {"b.log", "*.txt; *.log ", true}, {"c.png", "*.txt;*.log", false},
        {"NOTES.TXT", "*.txt", true},     {"a.txt.bak", "*.txt", false},    {"data1.csv", "data?.csv", true},
        {"data12.csv", "data?.csv", false}, {"anything", "", true},         {"anything", " ; ", true},
        {"a.b.c", "*.*.c", true},         {"abc", "a*b*c*", true},          {"acb", "a*b*d", false},
    };
    for (const Case& c : cases) EXPECT_EQ(FileNameMatches(c.name, c.patterns), c.matches) << c.name << " " << c.patterns;
}

TEST_F(FileDialogTest, TheListsShowTheFoldersAndTheMatchingFilesSortedWithTheNameLineFocused) {
    auto* dialog = new TFileDialog("Open", "*.txt;*.log", fdOpen, nullptr, 0);
    desktop->Add(dialog);
    ASSERT_TRUE(dialog->ShowFolder(root.Path(), nullptr));
    Settle();
    EXPECT_EQ(Items(dialog->folders), (std::vector<std::string>{"..", "locked", "sub", "zdir"}));
    EXPECT_EQ(Items(dialog->files), (std::vector<std::string>{"a.txt", "b.log", "bad?.txt", "caf\x82.txt", LongName,
                                                              "notes.TXT", "?.txt"}));
    EXPECT_EQ(dialog->fileNames[2], NoUtf8);
    EXPECT_EQ(dialog->fileNames[6], Unshowable);
    EXPECT_STREQ(dialog->where->text, root.Path().c_str());
    EXPECT_TRUE(dialog->name->GetState(sfSelected));
    // At the root there is nothing above.
    ASSERT_TRUE(dialog->ShowFolder("/", nullptr));
    EXPECT_NE(dialog->folders->ItemText(0), std::string(".."));
    // A folder that cannot be read changes nothing.
    ASSERT_TRUE(dialog->ShowFolder(root.Path(), nullptr));
    {
        UnreadableFolder locked(root.File("locked"));
        ASSERT_TRUE(locked.Refuses());
        std::string why;
        EXPECT_FALSE(dialog->ShowFolder("locked", &why));
        EXPECT_FALSE(why.empty());
    }
    EXPECT_EQ(dialog->folder, root.Path());
    EXPECT_EQ(dialog->files->ItemCount(), 7);
    delete dialog;
    Settle();
}

TEST_F(FileDialogTest, KeysGoIntoFoldersAndChooseFiles) {
    UnreadableFolder locked(root.File("locked"));
    ASSERT_TRUE(locked.Refuses());
    const uint16_t Enter = kbEnter, Esc = kbEsc, Tab = kbTab, Home = kbHome, Down = kbDown, End = kbEnd;
    struct Step {
        std::string text;  // typed first
        std::vector<uint16_t> keys;
    };
    struct Case {
        const char* what;
        uint16_t flags;
        std::vector<Step> steps;
        int32_t answer;
        std::string chosen;  // in root; "" when the path is left unchanged
    };
    const Case cases[] = {
        {"a typed name", fdOpen, {{"a.txt", {Enter}}}, cmOK, "a.txt"},
        {"Esc", fdOpen, {{"a.txt", {Esc}}}, cmCancel, ""},
        {"a typed folder, then a name in it", fdOpen, {{"sub", {Enter}}, {"inner.txt", {Enter}}}, cmOK, "sub/inner.txt"},
        {"into a folder and back up", fdOpen, {{"sub", {Enter}}, {"..", {Enter}}, {"b.log", {Enter}}}, cmOK, "b.log"},
        {"the folder list, which keeps the focus", fdOpen, {{"", {Tab, Home, Down, Down, Enter}}, {"", {Tab, Home, Enter}}}, cmOK,
         "sub/inner.txt"},
        {"the file list", fdOpen, {{"", {Tab, Tab, Home, Enter}}}, cmOK, "a.txt"},
        {"an unreadable folder is told of and the dialog stays", fdOpen,
         {{"locked", {Enter, Enter}}, {"a.txt", {Enter}}}, cmOK, "a.txt"},
        {"an unreadable folder from the list", fdOpen, {{"", {Tab, Home, Down, Enter, Enter}}, {"", {Tab, Home, Enter}}},
         cmOK, "a.txt"},
        {"opening a file that is not there", fdOpen, {{"none.txt", {Enter, Enter, Esc}}}, cmCancel, ""},
        {"saving a new file", fdSave, {{"new.txt", {Enter}}}, cmOK, "new.txt"},
        {"replacing, answered Yes", fdSave, {{"a.txt", {Enter, 'y'}}}, cmOK, "a.txt"},
        {"replacing, answered No", fdSave, {{"a.txt", {Enter, 'n', Esc}}}, cmCancel, ""},
        {"the selection's real bytes", fdOpen, {{"", {Tab, Tab, End, Enter}}}, cmOK, Unshowable},
        {"a name with a byte that is no UTF-8", fdOpen, {{"", {Tab, Tab, Home, Down, Down}}, {"", {Enter}}}, cmOK, NoUtf8},
        {"a name typed in the code page", fdSave, {{"caf\x82.txt", {Enter, 'y'}}}, cmOK, Accented},
    };
    for (const Case& c : cases) {
        for (const Step& step : c.steps) {
            Type(step.text);
            for (uint16_t key : step.keys) HeadlessPushKey(KitKeyFromKey(key), 0);
        }
        std::string path;
        EXPECT_EQ(Run(c.flags, &path), c.answer) << c.what;
        EXPECT_EQ(path, c.chosen.empty() ? "unchanged" : root.File(c.chosen)) << c.what;
    }
}

TEST_F(FileDialogTest, APathLongerThanTheBufferIsRefusedNeverCut) {
    const int32_t fits = int32_t(root.File("a.txt").size()) + 1;
    // The long name is refused with a message (Enter closes it) and the path left alone; a short one fits.
    Type(LongName);
    HeadlessPushKey(kbEnter, 0);
    HeadlessPushKey(kbEnter, 0);
    HeadlessPushKey(kbEsc, 0);
    std::string path;
    EXPECT_EQ(Run(fdOpen, &path, fits), cmCancel);
    EXPECT_EQ(path, "unchanged");
    Type("b.log");
    HeadlessPushKey(kbEnter, 0);
    EXPECT_EQ(Run(fdOpen, &path, fits), cmOK);
    EXPECT_EQ(path, root.File("b.log"));
    // One byte short of the terminator is refused too.
    Type("b.log");
    HeadlessPushKey(kbEnter, 0);
    HeadlessPushKey(kbEnter, 0);
    HeadlessPushKey(kbEsc, 0);
    EXPECT_EQ(Run(fdOpen, &path, fits - 1), cmCancel);
    EXPECT_EQ(path, "unchanged");
}

TEST_F(FileDialogTest, ADoubleClickGoesIntoAFolderOrChoosesAFile) {
    // The dialog is built the same each time: a model tells where the lines of its lists will be.
    auto* model = new TFileDialog("Choose", "*.txt;*.log", fdOpen, nullptr, 0);
    desktop->Add(model);
    ASSERT_TRUE(model->ShowFolder(root.Path(), nullptr));
    Settle();
    auto lineOf = [](TListBox* list, int32_t index) {
        const TPoint o = ScreenOf(list);
        const int x = o.x + RectWidth(list->bounds) / 3;
        for (int y = o.y; y < o.y + RectHeight(list->bounds); ++y)
            if (list->ItemAt(TPoint(int16_t(x), int16_t(y))) == index) return TPoint(int16_t(x), int16_t(y + 3));
        return TPoint(-1, -1);
    };
    const TPoint sub = lineOf(model->folders, 2), inner = lineOf(model->files, 0);
    delete model;
    Settle();
    ASSERT_GE(sub.x, 0);
    for (const TPoint& at : {sub, inner}) {
        HeadlessPushMove(at.x, at.y);
        for (int i = 0; i < 2; ++i) {
            HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
            HeadlessPushButton(MOUSE_LEFT_BUTTON, 0);
        }
    }
    std::string path;
    EXPECT_EQ(Run(fdOpen, &path), cmOK);
    EXPECT_EQ(path, root.File("sub/inner.txt"));
}

TEST_F(FileDialogTest, AnUnreadableStartIsToldOfAndMisuseRefused) {
    {
        UnreadableFolder locked(root.File("locked"));
        HeadlessPushKey(kbEnter, 0);  // the message
        HeadlessPushKey(kbEsc, 0);
        char path[64] = "unchanged";
        EXPECT_EQ(FileDialog("Open", root.File("locked").c_str(), "*", path, sizeof path, fdOpen), cmCancel);
        EXPECT_STREQ(path, "unchanged");
        Settle();
    }
    char small[1] = {'\0'};
    EXPECT_EQ(FileDialog("Open", root.Path().c_str(), "*", small, 1, fdOpen), cmCancel);
    EXPECT_EQ(FileDialog("Open", root.Path().c_str(), "*", nullptr, 100, fdOpen), cmCancel);
    TDesktop* shown = Desktop;
    Desktop = nullptr;
    char path[64] = "unchanged";
    EXPECT_EQ(FileDialog("Open", root.Path().c_str(), "*", path, sizeof path, fdOpen), cmCancel);
    Desktop = shown;
    EXPECT_STREQ(path, "unchanged");
}

}  // namespace
