// The message box on the headless display: its text wrapped at words, its size and place, its buttons and
// their keys (Enter, Esc, hot letters in either case, Tab), clicks, and the kinds' titles and icons.
#include "extras/messagebox.h"

#include <cstdlib>
#include <algorithm>
#include <string>
#include <vector>

#include "frames/titlebar.h"
#include "gadgets/button.h"
#include "gadgets/statictext.h"
#include "graphics/bitmaps.h"
#include "graphics/fonts.h"
#include "support/gadgets.h"
#include "windows/desktop.h"

using namespace kavro;

namespace {

class MessageBoxTest : public GadgetTest {
protected:
    template <class T>
    static std::vector<T*> ChildrenOf(TAtom* parent) {
        std::vector<T*> found;
        for (TAtom* a = parent->firstChild; a; a = a->next)
            if (T* t = dynamic_cast<T*>(a)) found.push_back(t);
        return found;
    }
    // The lines of a box as it shows them.
    static std::vector<std::string> Lines(TMessageBox& box) {
        std::vector<std::string> lines;
        for (TStaticText* text : ChildrenOf<TStaticText>(&box)) lines.push_back(text->text ? text->text : "");
        return lines;
    }
};

TEST_F(MessageBoxTest, TheTextIsWrappedAtWordsAndTheBoxSizedToItAndCentred) {
    const std::string longText =
        "The address book has changed since it was last saved, and the changes would be lost if it were "
        "closed now without saving them first.";
    const std::string longWord(120, 'w');
    struct Case {
        std::string text;
        std::vector<std::string> expected;  // empty: only the rules below are checked
    };
    const Case cases[] = {
        {"Saved.", {"Saved."}},
        {"", {""}},
        {"First line\nSecond  line\n\nafter a gap", {"First line", "Second line", "", "after a gap"}},
        {longText, {}},
        {longWord, {}},
    };
    for (const Case& c : cases) {
        TMessageBox box(c.text.c_str(), mbOK);
        const std::vector<std::string> lines = Lines(box);
        EXPECT_EQ(box.lines, int32_t(lines.size())) << c.text;
        if (!c.expected.empty()) { EXPECT_EQ(lines, c.expected) << c.text; }
        std::string joined;
        int widest = 0;
        for (const std::string& line : lines) {
            EXPECT_LE(SystemFont->TextWidth(line.c_str()), MessageTextWidth) << c.text;
            widest = std::max(widest, int(SystemFont->TextWidth(line.c_str())));
            if (c.text == longText && !joined.empty()) joined += ' ';
            joined += line;
        }
        // Nothing lost: the long text comes back with a space where each break was, the long word whole.
        if (c.text == longText || c.text == longWord) { EXPECT_EQ(joined, c.text); }
        if (c.text == longText) { EXPECT_GE(lines.size(), 3u); }
        if (c.text == longWord) { EXPECT_GE(lines.size(), 2u); }
        // The box holds its widest line and stands in the middle of the screen.
        EXPECT_GE(RectWidth(box.bounds), widest + 2 * 17);
        EXPECT_LE(std::abs(box.bounds.a.x + box.bounds.b.x - GrMaxX()), 1) << c.text;
        EXPECT_LE(std::abs(box.bounds.a.y + box.bounds.b.y - GrMaxY()), 1) << c.text;
    }
    // More lines make a taller box.
    TMessageBox one("one", mbOK), four("a\nb\nc\nd", mbOK);
    EXPECT_EQ(RectHeight(four.bounds) - RectHeight(one.bounds), 3 * (SystemFont->TextHeight(nullptr) + 2));
}

TEST_F(MessageBoxTest, KeysAnswerTheBox) {
    struct Case {
        uint16_t buttons;
        std::vector<uint16_t> keys;
        int32_t answer;
    };
    const Case cases[] = {
        {mbOK, {kbEnter}, cmOK},
        {mbOK, {kbEsc}, cmOK},
        {mbOK, {'o'}, cmOK},
        {mbOKCancel, {kbEnter}, cmOK},
        {mbOKCancel, {kbEsc}, cmCancel},
        {mbOKCancel, {'c'}, cmCancel},
        {mbOKCancel, {'O'}, cmOK},
        {mbOKCancel, {kbTab, kbEnter}, cmCancel},  // Enter works the button with the focus
        {mbYesNo, {kbEnter}, cmYes},
        {mbYesNo, {kbEsc}, cmNo},
        {mbYesNo, {'y'}, cmYes},
        {mbYesNo, {'N'}, cmNo},
        {mbYesNo, {'x', 'n'}, cmNo},  // a letter of no button does nothing
        {mbYesNoCancel | mbWarning, {kbEnter}, cmYes},
        {mbYesNoCancel | mbWarning, {kbEsc}, cmCancel},
        {mbYesNoCancel | mbWarning, {'n'}, cmNo},
        {mbYesNoCancel | mbError, {'C'}, cmCancel},
        {0x0007, {kbEsc}, cmOK},  // no such set: OK alone
    };
    for (const Case& c : cases) {
        for (uint16_t key : c.keys) HeadlessPushKey(key, 0);
        EXPECT_EQ(MessageBox("Save the changes?", c.buttons), c.answer)
            << "buttons " << c.buttons << " first key " << c.keys[0];
        EXPECT_EQ(FirstChildOf<TMessageBox>(desktop), nullptr);
        Settle();
        HeadlessAdvanceClock(100);
    }
}

TEST_F(MessageBoxTest, AClickOnAButtonAnswersWithIt) {
    const int32_t answers[] = {cmYes, cmNo, cmCancel};
    for (int i = 0; i < 3; ++i) {
        // The box is built the same each time: one built here tells where its buttons will be.
        TMessageBox model("Replace the file?", mbYesNoCancel);
        const std::vector<TStdButton*> buttons = ChildrenOf<TStdButton>(&model);
        ASSERT_EQ(buttons.size(), 3u);
        const int x = model.bounds.a.x + buttons[i]->bounds.a.x + 40;
        const int y = model.bounds.a.y + buttons[i]->bounds.a.y + 11;
        HeadlessPushMove(x, y);
        HeadlessPushButton(MOUSE_LEFT_BUTTON, 1);
        HeadlessPushButton(MOUSE_LEFT_BUTTON, 0);
        EXPECT_EQ(MessageBox("Replace the file?", mbYesNoCancel), answers[i]) << i;
        Settle();
        HeadlessAdvanceClock(100);
    }
}

TEST_F(MessageBoxTest, TheKindGivesTheTitleAndTheIcon) {
    struct Case {
        uint16_t buttons;
        const char* title;
        bool icon;
        uint32_t centre;  // the icon's middle pixel on the screen
    };
    const Case cases[] = {
        {mbOK, "Message", false, 0},
        {mbOKCancel | mbWarning, "Warning", true, RgbBlack},
        {mbYesNo | mbError, "Error", true, RgbWhite},
    };
    for (const Case& c : cases) {
        auto* box = new TMessageBox("Something happened.", c.buttons);
        desktop->Add(box);
        Settle();
        ASSERT_NE(box->TitleBar(), nullptr);
        EXPECT_STREQ(box->TitleBar()->title, c.title);
        const std::vector<TMappingObject*> icons = ChildrenOf<TMappingObject>(box);
        ASSERT_EQ(icons.size(), c.icon ? 1u : 0u) << c.title;
        if (c.icon) {
            const TPoint o = ScreenOf(icons[0]);
            EXPECT_EQ(Pixel(o.x + 15, o.y + 16), c.centre) << c.title;
            // The text stands right of the icon.
            EXPECT_GT(ChildrenOf<TStaticText>(box)[0]->bounds.a.x, icons[0]->bounds.b.x) << c.title;
        }
        delete box;
        Settle();
    }
}

TEST_F(MessageBoxTest, WithoutADesktopTheBoxGivesWhatEscWould) {
    TDesktop* shown = Desktop;
    Desktop = nullptr;
    EXPECT_EQ(MessageBox("Nowhere", mbYesNo), cmNo);
    EXPECT_EQ(MessageBox("Nowhere", mbOKCancel), cmCancel);
    EXPECT_EQ(MessageBox("Nowhere", mbOK), cmOK);
    Desktop = shown;
}

}  // namespace
