// The guide's examples (examples/guide) worked by a test session as docs/guide.md tells them, and the
// guide's pictures (docs/guide/NAME.png) held to what the examples draw now: each picture is compared pixel
// for pixel, and this run's goes to BUILD/guide/NAME.png, where sh scripts/guide-shot takes it from.
#include <gtest/gtest.h>
#include <kavro/testing.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "addressbook.h"
#include "coordinates.h"
#include "dialogs.h"
#include "events.h"
#include "extras.h"
#include "storing.h"
#include "support/reference.h"
#include "tools.h"

namespace {

const uint32_t Black = 0x000000;

// The build's system folder, with its font map and palettes, as an installed program has them.
std::string SystemFolder() { return std::string(KAVRO_BINARY_DIR) + "/system"; }

uint32_t White() { return TTestSession::Rgb(LibraryColors[lcWhite]); }

// The screen's rectangle (both corners included) as a picture.
Picture Cut(const TTestSession& ui, int x1, int y1, int x2, int y2) {
    const std::vector<uint32_t> screen = ui.Screen();
    Picture part(x2 - x1 + 1, y2 - y1 + 1, {});
    for (int y = y1; y <= y2; ++y)
        for (int x = x1; x <= x2; ++x) part.rgb.push_back(screen[size_t(y) * size_t(ui.Width()) + size_t(x)]);
    return part;
}
Picture Whole(const TTestSession& ui) { return Cut(ui, 0, 0, ui.Width() - 1, ui.Height() - 1); }

::testing::AssertionResult ShowsGuidePicture(const std::string& name, const Picture& shown) {
    const std::string kept = std::string(KAVRO_SOURCE_DIR) + "/docs/guide/" + name + ".png";
    const std::string shot = std::string(KAVRO_BINARY_DIR) + "/guide/" + name + ".png";
    const std::string diff = std::string(KAVRO_BINARY_DIR) + "/guide/" + name + "-diff.png";
    ::testing::AssertionResult result = MatchesPictureFile(shown, kept, shot, diff);
    if (!result) result << " (the guide's pictures: sh scripts/guide-shot)";
    return result;
}

TEST(GuideCoordinates, AChildStartsAtTheWindowsOuterCornerAndAClickRepaintsTheChart) {
    TTestSession ui(SystemFolder().c_str());
    SaveShotOnFailure(ui);
    TCoordinatesApp& app = ui.Start<TCoordinatesApp>("coordinates");
    ASSERT_TRUE(ui.Key(kbF3));
    ASSERT_NE(app.chart, nullptr);
    // The mark at (0, 0) covers the window's outer corner; the one at (5, 26) lies just below the title bar.
    EXPECT_EQ(ui.Pixel(120, 80), White());
    EXPECT_EQ(ui.Pixel(127, 87), White());
    EXPECT_EQ(ui.Pixel(125, 106), White());
    EXPECT_NE(ui.Pixel(125, 105), White());
    // The chart at (20, 62) of the window: its black inside starts two pixels in.
    EXPECT_EQ(ui.Pixel(142, 144), Black);
    EXPECT_TRUE(ShowsGuidePicture("coordinates", Whole(ui)));
    const uint32_t bar = TTestSession::Rgb(LibraryColors[lcLightGrey]);
    const long before = ui.CountPixels(bar, 140, 142, 439, 281);
    EXPECT_TRUE(ui.Click(300, 200));
    EXPECT_EQ(app.chart->bars, 4);
    EXPECT_GT(ui.CountPixels(bar, 140, 142, 439, 281), before);  // painted on the idle turn
    EXPECT_NE(ui.Pixel(140, 200), White());
    EXPECT_TRUE(ui.RightClick(300, 200));
    EXPECT_EQ(ui.Pixel(140, 200), White());  // drawn at once
    EXPECT_EQ(ui.Pixel(419, 281), White());
    EXPECT_TRUE(ui.Key(kbAltQ));
    EXPECT_TRUE(ui.Ended());
}

TEST(GuideEvents, KeysGoToTheFocusTabMovesItAndCommandsGoUp) {
    TTestSession ui(SystemFolder().c_str());
    SaveShotOnFailure(ui);
    TEventsApp& app = ui.Start<TEventsApp>("events");
    ASSERT_TRUE(ui.Key(kbF3));
    TCountersWindow* window = app.LastWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(ui.Type("++"));
    EXPECT_EQ(window->left->value, 2);
    EXPECT_TRUE(ui.Key(kbTab));  // the next selectable sibling: the right counter
    EXPECT_TRUE(ui.Type("+++-"));
    EXPECT_EQ(window->right->value, 2);
    EXPECT_EQ(window->left->value, 2);
    EXPECT_TRUE(ShowsGuidePicture("events-counters", Cut(ui, 100, 90, 399, 219)));
    EXPECT_TRUE(ui.Type("r"));  // the button's hot letter, though the focus is on a counter
    EXPECT_EQ(window->left->value + window->right->value, 0);
    EXPECT_TRUE(ui.Key(kbTab));  // the button
    EXPECT_TRUE(ui.Key(kbTab));  // round to the left counter
    EXPECT_TRUE(ui.Type("-"));
    EXPECT_EQ(window->left->value, -1);
    EXPECT_TRUE(ui.Click(260, 145));  // a click on the right counter gives it the focus
    EXPECT_TRUE(ui.Type("+"));
    EXPECT_EQ(window->right->value, 1);
    EXPECT_TRUE(ui.Key(kbCtrlF1));  // a hot key of the sub-menu's entry, pull-downs closed
    EXPECT_EQ(app.abouts, 1);
    EXPECT_TRUE(ui.Key(kbF4));  // Close all, enabled since a window opened
    EXPECT_EQ(app.LastWindow(), nullptr);
    EXPECT_TRUE(ui.Key(kbF4));  // disabled now: nothing
    EXPECT_TRUE(ui.Click(30, 40));  // File, then More: the sub-menu beside it
    EXPECT_TRUE(ui.Click(120, 85));
    EXPECT_TRUE(ui.Move(215, 85));
    EXPECT_TRUE(ShowsGuidePicture("events-menus", Cut(ui, 0, 0, 319, 199)));
    EXPECT_TRUE(ui.Key(kbEnter));  // works the highlighted entry: About
    EXPECT_EQ(app.abouts, 2);
    EXPECT_TRUE(ui.Key(kbAltQ));
    EXPECT_TRUE(ui.Ended());
}

TEST(GuideDialogs, TheRecordGoesInAndComesBackOnOk) {
    TTestSession ui(SystemFolder().c_str());
    SaveShotOnFailure(ui);
    TDialogsApp& app = ui.Start<TDialogsApp>("dialogs");
    ASSERT_TRUE(ui.Key(kbF3));
    EXPECT_EQ(ui.InModal(), 1);
    EXPECT_TRUE(ShowsGuidePicture("dialogs-contact", Cut(ui, 120, 70, 519, 339)));
    EXPECT_TRUE(ui.Type(" Jr"));     // after the name the record brought
    EXPECT_TRUE(ui.Key(kbTab));      // a number line too keeps its text: what is typed goes after it
    EXPECT_TRUE(ui.Type("5"));
    TEditReal* rating = nullptr;
    for (TAtom* a = Desktop->firstChild; a; a = a->next)
        if (TContactDialog* dialog = dynamic_cast<TContactDialog*>(a))
            for (TAtom* c = dialog->firstChild; c; c = c->next)
                if (!rating) rating = dynamic_cast<TEditReal*>(c);
    ASSERT_NE(rating, nullptr);
    EXPECT_STREQ(rating->text, "4,55");
    EXPECT_TRUE(ui.Key(kbEsc));      // Cancel: the record stays as it was
    EXPECT_EQ(app.lastResult, cmCancel);
    EXPECT_STREQ(app.contact.name, "Ann Smith");
    ASSERT_TRUE(ui.Key(kbF3));
    EXPECT_TRUE(ui.Type(" Jr"));
    EXPECT_TRUE(ui.Key(kbTab));       // the rating line
    EXPECT_TRUE(ui.Key(kbCtrlA));     // its whole text selected, then replaced by what is typed
    EXPECT_TRUE(ui.Type("3.25"));     // "." and "," both give the decimal comma
    EXPECT_TRUE(ui.Key(kbShiftTab));  // back to the name, then the group of radio boxes
    EXPECT_TRUE(ui.Key(kbShiftTab));
    EXPECT_TRUE(ui.Type("l"));        // Letter, by its hot letter
    EXPECT_TRUE(ui.Key(kbShiftTab));  // the group of check boxes
    EXPECT_TRUE(ui.Type("w"));        // Work
    EXPECT_TRUE(ui.Click(445, 244));  // the lift's up arrow: the age one more
    EXPECT_TRUE(ui.Key(kbEnter));     // OK
    EXPECT_EQ(ui.InModal(), 0);
    EXPECT_EQ(app.lastResult, cmOK);
    EXPECT_STREQ(app.contact.name, "Ann Smith Jr");
    EXPECT_EQ(app.contact.tags, tagFriend | tagWork);
    EXPECT_EQ(app.contact.reach, byLetter);
    EXPECT_FLOAT_EQ(app.contact.rating, 3.25f);
    EXPECT_EQ(app.contact.age, 35);
    EXPECT_TRUE(ui.Key(kbAltQ));
    EXPECT_TRUE(ui.Ended());
}

// One picture of each gadget, cut from the Gadgets window (at (10, 30) on the screen).
TEST(GuideDialogs, EachGadgetsPicture) {
    TTestSession ui(SystemFolder().c_str());
    SaveShotOnFailure(ui);
    ui.Start<TDialogsApp>("dialogs");
    ASSERT_TRUE(ui.Key(kbF4));
    EXPECT_TRUE(ShowsGuidePicture("gadgets", Cut(ui, 10, 30, 629, 469)));
    const struct {
        const char* name;
        int x1, y1, x2, y2;  // in the window
    } parts[] = {
        {"gadget-statictext", 12, 32, 217, 55},   {"gadget-buttons", 12, 59, 198, 88},
        {"gadget-checkboxes", 12, 93, 208, 173},  {"gadget-radioboxes", 212, 93, 408, 173},
        {"gadget-editline", 12, 181, 208, 209},   {"gadget-editinteger", 212, 181, 300, 209},
        {"gadget-editreal", 312, 181, 408, 209},  {"gadget-gauge", 12, 223, 408, 251},
        {"gadget-lift", 12, 259, 408, 279},       {"gadget-textscroller", 12, 287, 408, 429},
    };
    for (const auto& p : parts)
        EXPECT_TRUE(ShowsGuidePicture(p.name, Cut(ui, 10 + p.x1, 30 + p.y1, 10 + p.x2, 30 + p.y2))) << p.name;
}

TEST(GuideExtras, TheListTheQuestionAndTheFileDialog) {
    TTestSession ui(SystemFolder().c_str());
    SaveShotOnFailure(ui);
    TExtrasApp& app = ui.Start<TExtrasApp>("extras");
    TListBox* list = app.names->list;
    EXPECT_TRUE(ui.Key(kbDown));
    EXPECT_TRUE(ui.Key(kbDown));
    EXPECT_EQ(list->Selected(), 2);
    EXPECT_TRUE(ui.Type("g"));  // the next name that starts with G
    EXPECT_STREQ(list->ItemText(list->Selected()), "Gina");
    EXPECT_TRUE(ShowsGuidePicture("extras-list", Cut(ui, 140, 40, 399, 339)));
    ASSERT_TRUE(ui.Key(kbF8));
    EXPECT_EQ(ui.InModal(), 1);
    EXPECT_TRUE(ShowsGuidePicture("extras-question", Whole(ui)));
    EXPECT_TRUE(ui.Key('n'));  // No, by its letter
    EXPECT_EQ(list->ItemCount(), 12);
    ASSERT_TRUE(ui.Key(kbF8));
    EXPECT_TRUE(ui.Key(kbEnter));  // Yes, the first button
    EXPECT_EQ(list->ItemCount(), 11);
    EXPECT_STREQ(list->ItemText(6), "Hugo");
    // The file dialog over the session's folder, saving a new file there.
    const std::string target = ui.Folder() + "/saved.txt";
    std::snprintf(app.path, sizeof app.path, "%s", "");
    ASSERT_TRUE(ui.Key(kbF2));
    EXPECT_EQ(ui.InModal(), 1);
    EXPECT_TRUE(ui.Type(target + "\n"));
    EXPECT_EQ(ui.InModal(), 0);
    EXPECT_EQ(std::string(app.path), target);
    std::ifstream saved(target);
    std::stringstream text;
    text << saved.rdbuf();
    EXPECT_EQ(text.str().substr(0, 14), "Ann\nBob\nCarla\n");
    EXPECT_TRUE(ui.Key(kbAltQ));
    EXPECT_TRUE(ui.Ended());
}

// The file dialog's parts where the guide places them: a file clicked in the Files list goes to the name
// line, the OK button saves over it after the question. The current folder is one of fixed contents whose
// path is long enough that the line above the lists shows only its fixed end, as the picture does.
TEST(GuideExtras, TheFileDialogsPartsWhereTheGuidePlacesThem) {
    TTestSession ui(SystemFolder().c_str());
    SaveShotOnFailure(ui);
    TExtrasApp& app = ui.Start<TExtrasApp>("extras");
    const std::filesystem::path folder = std::filesystem::path(ui.Folder()) /
                                         "our-address-book-as-kept-on-this-machine" /
                                         "the-names-of-the-people-we-write-to-at-new-year";
    std::filesystem::create_directories(folder / "letters");
    std::filesystem::create_directories(folder / "photos");
    for (const char* file : {"family.txt", "friends.txt", "notes.md", "work.txt"}) std::ofstream(folder / file) << "";
    struct TInFolder {  // the process's current folder for the test's span, whatever ends it
        std::filesystem::path before = std::filesystem::current_path();
        explicit TInFolder(const std::filesystem::path& folder) { std::filesystem::current_path(folder); }
        ~TInFolder() { std::filesystem::current_path(before); }
    } inFolder(folder);
    ASSERT_TRUE(ui.Key(kbF2));
    EXPECT_EQ(ui.InModal(), 1);
    EXPECT_TRUE(ShowsGuidePicture("extras-file", Whole(ui)));
    EXPECT_TRUE(ui.Click(90 + 245, 74 + 120));  // the Files list at (235, 110) of the dialog at (90, 74)
    EXPECT_TRUE(ui.Click(90 + 313, 74 + 303));  // OK at (273, 292)
    EXPECT_EQ(ui.InModal(), 2);                 // family.txt exists already: replace it?
    EXPECT_TRUE(ui.Key(kbEnter));
    EXPECT_EQ(ui.InModal(), 0);
    EXPECT_EQ(std::filesystem::path(app.path), folder / "family.txt");
    EXPECT_EQ(std::filesystem::file_size(folder / "family.txt"), 54u);  // the twelve names, one a line
    EXPECT_TRUE(ui.Key(kbAltQ));
    EXPECT_TRUE(ui.Ended());
}

// A dialog of the author's own that ends with OK when its list chooses, as the guide shows; a plain dialog
// keeps running on Enter in its list, which takes the key.
class TPickDialog : public TDialog {
public:
    TListBox* list;
    explicit TPickDialog(bool okOnChoice) : TDialog(150, 100, 300, 240, "Pick"), okOnChoice(okOnChoice) {
        list = new TListBox(15, 32, 270, 150);
        for (const char* name : {"Ann", "Bob", "Carla"}) list->AddItem(name);
        Add(list);
        Add(new TOkButton(60, 200));
        Add(new TCancelButton(160, 200));
        list->Select();
    }
    int16_t HandleEvent(TEvent& event) override {
        if (okOnChoice && event.type == evCommand && event.command == cmListChosen && event.object == list) {
            endState = cmOK;  // as if OK: the record is read back
            return 1;
        }
        return TDialog::HandleEvent(event);
    }

private:
    bool okOnChoice;
};

// F5 runs the Pick dialog, ending on the list's choice or not.
class TPickApp : public TApp {
public:
    bool okOnChoice = false;
    int32_t chosen = -1;
    int32_t result = 0;
    explicit TPickApp(const char* programName) : TApp() {
        Init(programName);
        StartExtras();
    }
    int16_t HandleEvent(TEvent& event) override {
        if (TApp::HandleEvent(event)) return 1;
        if (event.type != evKeyDown || event.key != kbF5) return 0;
        result = ExecView(new TPickDialog(okOnChoice), chosen);
        return 1;
    }
};

TEST(GuideExtras, EnterInADialogsListChoosesAndTheDialogMayEndOnIt) {
    TTestSession ui(SystemFolder().c_str());
    SaveShotOnFailure(ui);
    TPickApp& app = ui.Start<TPickApp>("pick");
    TLink<TMenu> menu;
    EXPECT_EQ(menu, nullptr);
    menu = MenuBar;
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(ui.Key(kbF5));
    EXPECT_TRUE(ui.Key(kbDown));
    EXPECT_TRUE(ui.Key(kbEnter));  // the list chooses its first name; the dialog runs on
    EXPECT_EQ(ui.InModal(), 1);
    EXPECT_TRUE(ui.Key(kbEsc));
    EXPECT_EQ(ui.InModal(), 0);
    app.okOnChoice = true;
    ASSERT_TRUE(ui.Key(kbF5));
    EXPECT_TRUE(ui.Key(kbDown));
    EXPECT_TRUE(ui.Key(kbEnter));  // ends it, as OK
    EXPECT_EQ(ui.InModal(), 0);
    EXPECT_EQ(app.result, cmOK);
    EXPECT_EQ(app.chosen, 0);  // the record: Ann, the first name, which Down selected from none
    EXPECT_TRUE(ui.Key(kbAltQ));
    EXPECT_TRUE(ui.Ended());
}

TEST(GuideStoring, TheTreeComesBackWithTheApplicationsOwnClass) {
    TTestSession ui(SystemFolder().c_str());
    SaveShotOnFailure(ui);
    TStoringApp& app = ui.Start<TStoringApp>("storing");
    EXPECT_EQ(TNote::ClassId, FirstOwnClassId);  // no extras started: the first id after the table
    ASSERT_TRUE(ui.Key(kbF2));
    delete app.book->firstChild->next;  // a note less in memory (deleting an atom unlinks it); the file keeps both
    ASSERT_TRUE(ui.Key(kbF3));
    EXPECT_EQ(app.loaded, 2);
    TNote* first = dynamic_cast<TNote*>(app.book->firstChild);
    ASSERT_NE(first, nullptr);
    EXPECT_STREQ(first->text, "Buy bread");
    EXPECT_EQ(first->priority, 2);
    EXPECT_EQ(first->due, 20270104);
    EXPECT_TRUE(ui.Key(kbAltQ));
    EXPECT_TRUE(ui.Ended());
}

TEST(GuideTools, CommandsPhasesAToolWindowAndTheColourEditor) {
    TTestSession ui(SystemFolder().c_str());
    SaveShotOnFailure(ui);
    TToolsApp& app = ui.Start<TToolsApp>("tools");
    ASSERT_TRUE(ui.Key(kbF6));
    EXPECT_TRUE(ui.Type("phases\n"));  // the phase windows come and go during the command
    EXPECT_TRUE(ui.Type("tool\n"));    // the new tool window takes the keyboard
    EXPECT_EQ(app.toolWindows, 1);
    EXPECT_TRUE(ShowsGuidePicture("tools", Whole(ui)));
    ASSERT_TRUE(ui.Key(kbF7));
    EXPECT_EQ(ui.InModal(), 1);
    EXPECT_TRUE(ShowsGuidePicture("tools-colour", Whole(ui)));
    EXPECT_TRUE(ui.Key(kbEnter));
    EXPECT_EQ(ui.InModal(), 0);
    EXPECT_TRUE(ui.Key(kbAltQ));
    EXPECT_TRUE(ui.Ended());
}

// The address book, written from the guide alone: a person added through the dialog with every data gadget,
// a second one, the book saved through the file dialog, one deleted after the question, the file opened
// again.
TEST(GuideAddressBook, AddSaveDeleteAndOpenAgain) {
    TTestSession ui(SystemFolder().c_str());
    SaveShotOnFailure(ui);
    TBookApp& app = ui.Start<TBookApp>("addressbook");
    ASSERT_TRUE(ui.Key(kbF5));
    ASSERT_EQ(ui.InModal(), 1);
    EXPECT_TRUE(ui.Type("Ann"));
    EXPECT_TRUE(ui.Key(kbTab));  // the stars
    EXPECT_TRUE(ui.Key(kbCtrlA));
    EXPECT_TRUE(ui.Type("4,5"));
    EXPECT_TRUE(ui.Key(kbShiftTab));  // the name, then the contact group
    EXPECT_TRUE(ui.Key(kbShiftTab));
    EXPECT_TRUE(ui.Type("m"));
    EXPECT_TRUE(ui.Key(kbShiftTab));  // the groups
    EXPECT_TRUE(ui.Type("w"));
    EXPECT_TRUE(ShowsGuidePicture("addressbook", Whole(ui)));
    EXPECT_TRUE(ui.Key(kbEnter));
    ASSERT_EQ(ui.InModal(), 0);
    ASSERT_EQ(app.window->list->ItemCount(), 1);
    TPerson* ann = app.Nth(0);
    ASSERT_NE(ann, nullptr);
    EXPECT_STREQ(ann->record.name, "Ann");
    EXPECT_EQ(ann->record.groups, 2);
    EXPECT_EQ(ann->record.contact, 1);
    EXPECT_FLOAT_EQ(ann->record.stars, 4.5f);
    EXPECT_EQ(ann->record.birthYear, 1990);
    ASSERT_TRUE(ui.Key(kbF5));
    EXPECT_TRUE(ui.Type("Bob\n"));
    EXPECT_EQ(app.window->list->ItemCount(), 2);
    const std::string file = ui.Folder() + "/friends.adr";
    ASSERT_TRUE(ui.Key(kbF2));
    EXPECT_TRUE(ui.Type(file + "\n"));
    EXPECT_EQ(ui.InModal(), 0);
    EXPECT_TRUE(ui.Key(kbDown));  // the list has the focus: its first name
    EXPECT_TRUE(ui.Key(kbDown));
    ASSERT_TRUE(ui.Key(kbF8));
    EXPECT_TRUE(ui.Key(kbEnter));  // Yes
    ASSERT_EQ(app.window->list->ItemCount(), 1);
    EXPECT_STREQ(app.window->list->ItemText(0), "Ann");
    ASSERT_TRUE(ui.Key(kbF3));
    EXPECT_TRUE(ui.Type(file + "\n"));
    ASSERT_EQ(app.window->list->ItemCount(), 2);
    EXPECT_STREQ(app.Nth(1)->record.name, "Bob");
    EXPECT_FLOAT_EQ(app.Nth(0)->record.stars, 4.5f);
    EXPECT_EQ(app.Nth(0)->record.groups, 2);
    EXPECT_TRUE(ui.Key(kbAltQ));
    EXPECT_TRUE(ui.Ended());
}

}  // namespace

TEST(GuideExtras, AfterAMouseChoiceTheMenuBarKeepsTheFocusUntilTabOrSelect) {
    TTestSession ui(SystemFolder().c_str());
    SaveShotOnFailure(ui);
    TExtrasApp& app = ui.Start<TExtrasApp>("extras");
    TListBox* list = app.names->list;
    EXPECT_TRUE(list->IsFocused());
    ASSERT_TRUE(ui.Click(30, 60));  // Delete, with the mouse
    EXPECT_EQ(ui.InModal(), 1);
    EXPECT_TRUE(ui.Key('N'));
    EXPECT_TRUE(MenuBar->IsFocused());
    EXPECT_TRUE(ui.Key(kbDown));  // the menu bar's highlight, not the list
    EXPECT_EQ(list->Selected(), 0);
    EXPECT_TRUE(ui.Key(kbTab));  // the next window on the desktop: the list's again
    EXPECT_TRUE(list->IsFocused());
    EXPECT_TRUE(ui.Key(kbDown));
    EXPECT_EQ(list->Selected(), 1);
    ASSERT_TRUE(ui.Click(30, 60));
    EXPECT_TRUE(ui.Key('N'));
    app.names->Select();  // what the application may do once it has handled the command
    EXPECT_TRUE(list->IsFocused());
    EXPECT_TRUE(ui.Key(kbAltQ));
    EXPECT_TRUE(ui.Ended());
}
