// The gallery's application worked step by step as a user would: each dialog opened, looked at, typed or
// clicked in, looked at again, ended, and what the user then sees (the windows after OK, the picture) and
// the application's own state checked, with no input queued ahead.
#include "gallery.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/testing.h"
#include "frames/titlebar.h"
#include "graphics/colors.h"
#include "support/files.h"

using namespace kavro;

namespace {

// The gallery names itself before its application is made, so that its menu bar shows its name.
struct TNamedGallery {
    TNamedGallery() { NameGallery(); }
};

class GallerySession : public ::testing::Test {
protected:
    TNamedGallery named;
    TTestSession ui{(std::string(KAVRO_BINARY_DIR) + "/system").c_str()};
    std::string program = ui.Folder() + "/gallery";
    TGalleryApp& app = ui.Start<TGalleryApp>(program.c_str());
    const uint32_t black = TTestSession::Rgb(LibraryColors[lcBlack]);
    const uint32_t grey = TTestSession::Rgb(LibraryColors[lcMidGrey]);

    void SetUp() override { SaveShotOnFailure(ui); }

    // The lines of the window on the desktop with that title, top to bottom; empty when there is none.
    static std::vector<std::string> WindowLines(const char* title) {
        std::vector<std::string> lines;
        for (TAtom* a = Desktop ? Desktop->firstChild : nullptr; a; a = a->next) {
            TStdWindow* window = dynamic_cast<TStdWindow*>(a);
            TTitleBar* bar = window ? window->TitleBar() : nullptr;
            if (!bar || !bar->title || std::string(bar->title) != title) continue;
            for (TAtom* c = window->firstChild; c; c = c->next)
                if (TStaticText* text = dynamic_cast<TStaticText*>(c)) lines.push_back(text->text ? text->text : "");
        }
        return lines;
    }

    // How many lines of the trace say that, whatever their indentation.
    int Traced(const std::string& said) const {
        std::istringstream trace(ReadFile(ui.TracePath()));
        int n = 0;
        for (std::string line; std::getline(trace, line);)
            n += line.substr(std::min(line.find_first_not_of(' '), line.size())) == said;
        return n;
    }
};

// The dialog lies at (140, 100), 360 by 236; the radio boxes' dots at x 346, Medium's at y 220, Large's at
// 248; the values window comes at (140, 352).
TEST_F(GallerySession, TheDialogChangedByAKeyAndAClickGivesItsValuesBackOnOkOnly) {
    const struct {
        uint16_t endKey;
        TChoices after;
        std::vector<std::string> shown;  // the values window's lines
    } cases[] = {
        {kbEsc, {StyleBold, 1}, {}},
        {kbEnter, {StyleBold | StyleItalic, 2}, {"Style: Bold + Italic", "Size: Large"}},
    };
    EXPECT_STREQ(ShortVersion, "Gallery");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.endKey == kbEnter ? "Enter" : "Esc");
        EXPECT_EQ(ui.Pixel(450, 200), black);
        ASSERT_TRUE(ui.Key(kbF2));
        EXPECT_EQ(ui.InModal(), 1);
        EXPECT_EQ(ui.Pixel(450, 200), grey) << "the dialog's face";
        const uint32_t dot = ui.Pixel(346, 220);  // Medium, the size chosen
        EXPECT_NE(dot, ui.Pixel(346, 248));
        EXPECT_TRUE(ui.Type("i"));                // Italic by its hot letter
        EXPECT_TRUE(ui.Click(346, 248));          // Large
        EXPECT_EQ(ui.Pixel(346, 248), dot);
        EXPECT_NE(ui.Pixel(346, 220), dot);
        EXPECT_EQ(app.Choices().style, StyleBold) << "the record waits for the end";
        EXPECT_TRUE(ui.Key(c.endKey));
        EXPECT_EQ(ui.InModal(), 0);
        EXPECT_EQ(ui.Pixel(450, 200), black) << "the dialog gone";
        EXPECT_EQ(app.Choices().style, c.after.style);
        EXPECT_EQ(app.Choices().size, c.after.size);
        EXPECT_EQ(WindowLines("Values after OK"), c.shown);
        EXPECT_EQ(ui.Pixel(300, 430), c.shown.empty() ? black : grey) << "the values window's face";
    }
}

// The edit-line dialog at (140, 100): the text line with the keyboard at its end, the integer lift's up
// arrow at (354, 168), the gauge from x 251 to 478 at y 227.
TEST_F(GallerySession, TheEditLinesTypedAndSteppedShowTheirValuesAfterOk) {
    ASSERT_TRUE(ui.Key(kbF3));
    EXPECT_EQ(ui.InModal(), 1);
    const uint32_t fill = ui.Pixel(252, 227);
    EXPECT_NE(fill, ui.Pixel(477, 227));
    const auto filled = [&] { return ui.CountPixels(fill, 251, 227, 478, 227); };
    const long before = filled();
    EXPECT_NEAR(before, 228 * 42 / 100, 3) << "the gauge follows the integer, 42";
    EXPECT_TRUE(ui.Type(" 2"));
    EXPECT_TRUE(ui.Click(354, 168));
    EXPECT_TRUE(ui.Click(354, 168));
    EXPECT_EQ(ui.InModal(), 1);
    EXPECT_NEAR(filled(), before + 228 * 2 / 100, 2) << "and now 44";
    EXPECT_TRUE(WindowLines("Edit line values").empty());
    EXPECT_TRUE(ui.Key(kbEnter));
    EXPECT_EQ(ui.InModal(), 0);
    EXPECT_EQ(ui.Pixel(320, 200), black) << "the dialog gone";
    EXPECT_EQ(WindowLines("Edit line values"),
              (std::vector<std::string>{"Text: Kavro 2", "Integer: 44", "Real: 1,5"}));
    EXPECT_EQ(ui.Pixel(500, 70), grey) << "its window at (380, 4)";
    EXPECT_EQ(Traced("gallery edit lines ended 3101"), 1);
}

// The colour editor at (190, 90), its plane's point (266, 265) hue 128 and saturation 128 at the value of
// the gallery's first colour; the chosen colour's swatch, in its window at (330, 60), from (342, 114).
TEST_F(GallerySession, TheColourPickedInTheEditorIsTheOneShownAfterOk) {
    ASSERT_TRUE(ui.Key(kbF7));
    EXPECT_EQ(ui.InModal(), 1);
    const uint32_t swatch = ui.Pixel(395, 225);
    EXPECT_TRUE(ui.Click(266, 265));
    EXPECT_EQ(ui.InModal(), 1);
    EXPECT_NE(ui.Pixel(395, 225), swatch) << "the editor's own swatch follows";
    EXPECT_TRUE(WindowLines("Chosen colour").empty());
    EXPECT_TRUE(ui.Key(kbEnter));
    EXPECT_EQ(ui.InModal(), 0);
    EXPECT_EQ(ui.Pixel(300, 300), black) << "the editor gone";
    EXPECT_EQ(WindowLines("Chosen colour"), std::vector<std::string>{"Red 79  Green 159  Blue 160"});
    ASSERT_NE(ColorMapper, nullptr);
    for (int y = 120; y < 124; ++y)
        for (int x = 400; x < 404; ++x)
            EXPECT_EQ(ui.Pixel(x, y), TTestSession::Rgb(ColorMapper->Map(int16_t(x), int16_t(y), 79, 159, 160)))
                << x << "," << y;
    EXPECT_EQ(Traced("gallery colour editor ended 3101: red 79 green 159 blue 160"), 1);
}

// A question (the Extras pull-down's "Question...", the menu bar's Extras at (30, 120) and the entry at
// (150, 160); its box from (189, 188) to (450, 291), No at (363, 264)) and the About dialog (F1, at
// (170, 150)), each answered by a click, a key or its hot letter.
TEST_F(GallerySession, AQuestionAndTheAboutDialogEndAsAnswered) {
    const auto question = [](TTestSession& s) {
        return s.Click(30, 120) && s.AdvanceClock(30) && s.Click(150, 160);  // a moment for the pull-down
    };
    const auto about = [](TTestSession& s) { return s.Key(kbF1); };
    const struct {
        const char* name;
        std::function<bool(TTestSession&)> open, answer;
        int x, y;  // a point of its face
        const char* traced;
    } cases[] = {
        {"No clicked", question, [](TTestSession& s) { return s.Click(363, 264); }, 195, 280,
         "gallery message box ended 3104"},
        {"y typed", question, [](TTestSession& s) { return s.Type("y"); }, 195, 280,
         "gallery message box ended 3103"},
        {"About, Esc", about, [](TTestSession& s) { return s.Key(kbEsc); }, 180, 300,
         "gallery about ended 3102"},
        {"About, Enter", about, [](TTestSession& s) { return s.Key(kbEnter); }, 180, 300,
         "gallery about ended 3101"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ui.Pixel(c.x, c.y), black);
        ASSERT_TRUE(c.open(ui));
        EXPECT_EQ(ui.InModal(), 1);
        EXPECT_EQ(ui.Pixel(c.x, c.y), grey) << "its face";
        EXPECT_EQ(Traced(c.traced), 0);
        EXPECT_TRUE(c.answer(ui));
        EXPECT_EQ(ui.InModal(), 0);
        EXPECT_EQ(ui.Pixel(c.x, c.y), black) << "gone";
        EXPECT_EQ(Traced(c.traced), 1);
    }
    EXPECT_TRUE(ui.Key(kbAltQ));
    EXPECT_TRUE(ui.Ended());
}

}  // namespace
