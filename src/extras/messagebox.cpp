/*
 * Builds and runs a modal question box. MessageBox checks the button set and the desktop, then
 * hands a new TMessageBox to RunToolDialog. Measure wraps the text and works out every position
 * before the dialog exists, since TDialog's constructor needs the bounds; the private constructor
 * then adds icon, lines and buttons from that layout. ButtonsOf supplies the same button row to
 * both steps, so the measured width and the placed buttons agree. EscapeAnswer picks the Esc
 * button and also stands in for an answer when the run gives none.
 */
#include "extras/messagebox.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/trace.h"
#include "gadgets/button.h"
#include "gadgets/statictext.h"
#include "graphics/bitmaps.h"
#include "graphics/colors.h"
#include "graphics/fonts.h"
#include "kit/kit.h"
#include "tools/tools.h"
#include "windows/desktop.h"

namespace kavro {

namespace {

// The frame and the title bar above the client part, and the margin inside it.
constexpr int16_t BoxTop = 26;
// Edge and margin add up to an inset of 17 pixels on the left and right, which Measure counts on
// both sides of the box.
constexpr int16_t BoxEdge = 5;
constexpr int16_t BoxMargin = 12;
constexpr int16_t BoxMinWidth = 200;
constexpr int16_t ButtonGap = 10;
constexpr int16_t IconSize = 32;
constexpr int16_t IconGap = 12;

// Without a system font each byte counts as 8 pixels, so layout still gives usable numbers.
int16_t WidthOf(const std::string& text) {
    if (SystemFont) return SystemFont->TextWidth(text.c_str());
    return int16_t(text.size() * 8);
}

// Two pixels more than the font's height separate the lines; 18 in all without a font. Measure and
// the constructor both use it, so the room reserved matches the lines placed.
int16_t LineHeight() { return int16_t((SystemFont ? SystemFont->TextHeight(nullptr) : 16) + 2); }

// The text in lines no wider than width: broken at spaces, and a word wider than a line broken where it
// must be. Each '\n' ends a line; an empty text is one empty line.
std::vector<std::string> WrapText(const char* text, int16_t width) {
    std::vector<std::string> lines;
    const char* p = text;
    for (;;) {
        const char* end = std::strchr(p, '\n');
        const std::string paragraph = end ? std::string(p, end) : std::string(p);
        std::string line;
        size_t at = 0;
        while (at < paragraph.size()) {
            // Spaces are skipped here and one is put back when words are joined, so runs of spaces
            // shrink to one and leading ones vanish.
            if (paragraph[at] == ' ') {
                ++at;
                continue;
            }
            size_t stop = paragraph.find(' ', at);
            if (stop == std::string::npos) stop = paragraph.size();
            const std::string word = paragraph.substr(at, stop - at);
            at = stop;
            const std::string joined = line.empty() ? word : line + " " + word;
            // The whole joined line is measured, not the word alone. At 8 pixels a character and a
            // width of 80, "Save the" takes 64 and fits, but "Save the file" would take 104, so
            // "file" starts the next line.
            if (WidthOf(joined) <= width) {
                line = joined;
                continue;
            }
            if (!line.empty()) lines.push_back(line);
            line = word;
            // A word wider than the line goes out in pieces that fit, one character at least.
            while (WidthOf(line) > width) {
                // Starting at one character guarantees that the loop shortens the line each time,
                // even if a single character is wider than the width. At 8 pixels a character and
                // a width of 80, a 12-character word gives a piece of 10; the remaining 2 stay in
                // line and the next word may join them.
                size_t fit = 1;
                while (fit < line.size() && WidthOf(line.substr(0, fit + 1)) <= width) ++fit;
                lines.push_back(line.substr(0, fit));
                line.erase(0, fit);
            }
        }
        // Pushed even when empty: this keeps blank lines between paragraphs, and a text ending in
        // '\n' gets an empty last line.
        lines.push_back(line);
        if (!end) break;
        p = end + 1;
    }
    return lines;
}

// The system's icons in the library colours (0 black, 1 dark grey, 2 mid grey, 3 light grey, 4 white),
// on the dialog's mid grey: a white triangle with a black outline and a black '!', and a dark-grey disc
// with a black outline and a white cross.
TSysIcone* CreateKindIcon(bool error) {
    int8_t pixels[IconSize * IconSize];
    for (int y = 0; y < IconSize; ++y) {
        for (int x = 0; x < IconSize; ++x) {
            // The centre of 32 pixels lies between pixels 15 and 16, hence 15.5; both shapes come
            // out symmetrical.
            const float dx = float(x) - 15.5f;
            const float dy = float(y) - 15.5f;
            int8_t c = lcMidGrey;
            if (error) {
                const float d2 = dx * dx + dy * dy;
                if (d2 <= 15.5f * 15.5f) c = d2 >= 13.5f * 13.5f ? lcBlack : lcDarkGrey;
                // Each difference or sum stays near zero along one diagonal, so the two bands form
                // the cross; the radius of 11 keeps its arms inside the black ring.
                const float across = dx - dy, down = dx + dy;
                if (d2 < 11.0f * 11.0f && (across > -2.5f && across < 2.5f)) c = lcWhite;
                if (d2 < 11.0f * 11.0f && (down > -2.5f && down < 2.5f)) c = lcWhite;
            } else {
                // Half the triangle's width at this row: 1 at row 1, where only pixels 15 and 16
                // are set, growing to 15.5 at row 30, the full 32 pixels.
                const float half = float(y) / 2.0f + 0.5f;
                if (y >= 1 && y <= 30 && (dx < 0 ? -dx : dx) <= half) {
                    c = (y >= 29 || (dx < 0 ? -dx : dx) > half - 2.0f) ? lcBlack : lcWhite;
                    if (x >= 14 && x <= 17 && ((y >= 10 && y <= 21) || (y >= 24 && y <= 26))) c = lcBlack;
                }
            }
            pixels[y * IconSize + x] = c;
        }
    }
    return new TSysIcone(IconSize, IconSize, pixels);
}

struct ButtonSpec {
    int32_t command;
    const char* caption;
    bool icon;  // OK and Cancel carry the preset buttons' icons
};

// The buttons of a set, left to right; an unknown set is mbOK's.
int ButtonsOf(uint16_t buttons, ButtonSpec* out) {
    const ButtonSpec ok{cmOK, "&OK", true}, cancel{cmCancel, "&Cancel", true};
    const ButtonSpec yes{cmYes, "&Yes", false}, no{cmNo, "&No", false};
    switch (buttons & mbButtonsMask) {
    case mbOKCancel:
        out[0] = ok, out[1] = cancel;
        return 2;
    case mbYesNo:
        out[0] = yes, out[1] = no;
        return 2;
    case mbYesNoCancel:
        out[0] = yes, out[1] = no, out[2] = cancel;
        return 3;
    default:
        out[0] = ok;
        return 1;
    }
}

// Relies on the four sets being numbered 0 to 3 without a gap.
bool KnownButtons(uint16_t buttons) { return (buttons & mbButtonsMask) <= mbYesNoCancel; }

}  // namespace

// Carries the result of Measure into the constructor. The title points at a string literal, so
// nobody has to free it; textX and buttonsY are relative to the box, bounds to the screen.
struct TMessageBox::Layout {
    std::vector<std::string> lines;
    TRect bounds;
    const char* title;
    int16_t textX, textWidth, buttonsY;
};

TMessageBox::Layout TMessageBox::Measure(const char* text, uint16_t buttons) {
    Layout layout;
    const bool icon = (buttons & (mbWarning | mbError)) != 0;
    // Error wins when both kind bits are set, as it does for the icon in the constructor.
    layout.title = (buttons & mbError) ? "Error" : (buttons & mbWarning) ? "Warning" : "Message";
    const int screenW = GrSizeX() > 0 ? GrSizeX() : 640;
    const int screenH = GrSizeY() > 0 ? GrSizeY() : 480;
    layout.textX = int16_t(BoxEdge + BoxMargin + (icon ? IconSize + IconGap : 0));
    // On a screen 640 wide with an icon, textX is 61 and 505 pixels remain, cut to
    // MessageTextWidth, 360; at 320 wide the wrap is 185. It never falls below 40.
    const int16_t wrap = int16_t(std::clamp(screenW - layout.textX - 2 * (BoxEdge + BoxMargin) - 40, 40,
                                            int(MessageTextWidth)));
    layout.lines = WrapText(text ? text : "", wrap);
    const int16_t lh = LineHeight();
    ButtonSpec specs[3];
    const int n = ButtonsOf(buttons, specs);
    const int rowHeight = PresetButtonHeight + BoxMargin + BoxEdge;
    // Lines that the screen has no room for are left out.
    const size_t room = size_t(std::max(1, (screenH - 20 - BoxTop - BoxMargin - 14 - rowHeight) / lh));
    if (layout.lines.size() > room) layout.lines.resize(room);
    int16_t widest = 1;
    for (const std::string& line : layout.lines) widest = std::max(widest, WidthOf(line));
    layout.textWidth = int16_t(widest + 2);
    const int row = n * PresetButtonWidth + (n - 1) * ButtonGap;
    // The widest of three needs: the text with its insets, the button row with its insets, and the
    // minimum.
    const int width = std::max({layout.textX + layout.textWidth + BoxEdge + BoxMargin,
                                row + 2 * (BoxEdge + BoxMargin), int(BoxMinWidth)});
    // A short text beside an icon still reserves the icon's 32 pixels, so the buttons stay clear
    // of it.
    const int body = std::max(int(layout.lines.size()) * lh, icon ? int(IconSize) : 0);
    layout.buttonsY = int16_t(BoxTop + BoxMargin + body + 14);
    const int height = layout.buttonsY + rowHeight;
    // A box larger than the screen starts at 0, keeping its top left corner in view.
    const int x = std::max(0, (screenW - width) / 2);
    const int y = std::max(0, (screenH - height) / 2);
    layout.bounds = TRect(int16_t(x), int16_t(y), int16_t(x + width - 1), int16_t(y + height - 1));
    return layout;
}

// Delegates so that the text is measured once and the layout outlives the whole construction.
TMessageBox::TMessageBox(const char* text, uint16_t buttons) : TMessageBox(Measure(text, buttons), buttons) {}

TMessageBox::TMessageBox(const Layout& layout, uint16_t buttons)
    : TDialog(layout.bounds, layout.title), lines(int32_t(layout.lines.size())), defaultButton(nullptr),
      escapeButton(nullptr) {
    const int16_t lh = LineHeight();
    if (buttons & (mbWarning | mbError))
        Add(new TMappingObject(int16_t(BoxEdge + BoxMargin), int16_t(BoxTop + BoxMargin),
                               CreateKindIcon((buttons & mbError) != 0), 1));
    for (size_t i = 0; i < layout.lines.size(); ++i)
        Add(new TStaticText(layout.textX, int16_t(BoxTop + BoxMargin + int(i) * lh), layout.textWidth, lh,
                            layout.lines[i].c_str()));
    ButtonSpec specs[3];
    const int n = ButtonsOf(buttons, specs);
    const int16_t width = int16_t(RectWidth(layout.bounds));
    int16_t x = int16_t((width - (n * PresetButtonWidth + (n - 1) * ButtonGap)) / 2);
    for (int i = 0; i < n; ++i) {
        TScreenBitmap* icon = nullptr;
        if (specs[i].icon) icon = specs[i].command == cmOK ? CreateReturnArrowIcon() : CreateCrossIcon();
        auto* button = new TStdButton(x, layout.buttonsY, PresetButtonWidth, PresetButtonHeight, specs[i].command, 0,
                                      bsAnyCase, specs[i].caption, icon);
        Add(button);
        if (i == 0) defaultButton = button;
        // EscapeAnswer names a command that ButtonsOf puts in the same set, so a button is always
        // found; with mbOK it is the default button as well. Change the two switches together.
        if (specs[i].command == EscapeAnswer(buttons)) escapeButton = button;
        x = int16_t(x + PresetButtonWidth + ButtonGap);
    }
    // ButtonsOf gives at least one button, so the pointer is set by now.
    defaultButton->Select();
}

TMessageBox::~TMessageBox() {}

int16_t TMessageBox::HandleEvent(TEvent& event) {
    // The base goes first, so a key that it or a child has used does not work a second button
    // here.
    if (TDialog::HandleEvent(event)) return 1;
    if (event.type != evKeyDown) return 0;
    if (event.key == kbEnter && defaultButton) {
        defaultButton->Flash();
        return 1;
    }
    if (event.key == kbEsc && escapeButton) {
        escapeButton->Flash();
        return 1;
    }
    return 0;
}

// Static, because MessageBox needs the answer even when no box was built.
int32_t TMessageBox::EscapeAnswer(uint16_t buttons) {
    switch (buttons & mbButtonsMask) {
    case mbOKCancel:
    case mbYesNoCancel:
        return cmCancel;
    case mbYesNo:
        return cmNo;
    default:
        return cmOK;
    }
}

int32_t MessageBox(const char* text, uint16_t buttons) {
    if (!KnownButtons(buttons)) {
        Trace("MessageBox: no buttons 0x%04X, OK shown\n", unsigned(buttons));
        // Only the low four bits are cleared, so the kind survives: 0x0207 becomes 0x0200, an
        // error box with OK.
        buttons = uint16_t(buttons & ~mbButtonsMask);
    }
    // Tested before the box is created, so a refusal leaves nothing to destroy.
    if (!Desktop) {
        Trace("MessageBox refused: no desktop to show it on\n");
        return TMessageBox::EscapeAnswer(buttons);
    }
    const int32_t answer = RunToolDialog(new TMessageBox(text, buttons), nullptr);
    // Zero from the run means no answer was given, and the caller gets what Esc would have given.
    return answer != 0 ? answer : TMessageBox::EscapeAnswer(buttons);
}

}  // namespace kavro
