/*
 * Draws the title strip of a window, moves the window when the strip is dragged, and supplies the
 * small buttons that sit in it. The bar takes its colours from its parent's selected state and
 * repaints when a selection command passes through. A left press that the zone does not consume
 * starts DragWindow, which waits for the release before moving the parent. The buttons do no
 * window work themselves: a click posts a command together with the window it is meant for.
 */
#include "frames/titlebar.h"

#include <cstdlib>
#include <cstring>

#include "core/utils.h"
#include "graphics/bitmaps.h"
#include "graphics/colors.h"
#include "graphics/drawstate.h"
#include "graphics/fonts.h"
#include "kit/kit.h"
#include "shell/shell.h"
#include "windows/desktop.h"
#include "windows/window.h"

namespace kavro {

KAVRO_CLASS(TTitleBar);
KAVRO_CLASS(TTitleBox);

const int8_t CloseBoxPicture[TitleBoxIconSize * TitleBoxIconSize] = {
    0, 1, 2, 2, 2, 2, 2, 1, 0,
    1, 0, 1, 2, 2, 2, 1, 0, 1,
    2, 1, 0, 1, 2, 1, 0, 1, 2,
    2, 2, 1, 0, 1, 0, 1, 2, 2,
    2, 2, 2, 1, 0, 1, 2, 2, 2,
    2, 2, 1, 0, 1, 0, 1, 2, 2,
    2, 1, 0, 1, 2, 1, 0, 1, 2,
    1, 0, 1, 2, 2, 2, 1, 0, 1,
    0, 1, 2, 2, 2, 2, 2, 1, 0,
};

const int8_t ReduceBoxPicture[TitleBoxIconSize * TitleBoxIconSize] = {
    1, 1, 2, 1, 2, 1, 2, 1, 0,
    1, 2, 2, 2, 0, 2, 1, 0, 1,
    2, 2, 2, 2, 0, 1, 0, 1, 2,
    1, 2, 2, 2, 0, 0, 1, 2, 1,
    2, 2, 2, 2, 0, 0, 0, 0, 2,
    0, 0, 0, 2, 2, 2, 2, 2, 1,
    0, 0, 0, 2, 2, 2, 2, 2, 2,
    0, 0, 0, 2, 2, 2, 2, 2, 1,
    0, 0, 0, 1, 2, 1, 2, 1, 1,
};

const int8_t EnlargeBoxPicture[TitleBoxIconSize * TitleBoxIconSize] = {
    1, 1, 2, 1, 2, 0, 0, 0, 0,
    1, 2, 2, 2, 2, 2, 1, 0, 0,
    2, 2, 2, 2, 2, 1, 0, 1, 0,
    1, 2, 2, 2, 1, 0, 1, 2, 0,
    2, 2, 2, 2, 0, 1, 2, 2, 2,
    0, 0, 0, 2, 2, 2, 2, 2, 1,
    0, 0, 0, 2, 2, 2, 2, 2, 2,
    0, 0, 0, 2, 2, 2, 2, 2, 1,
    0, 0, 0, 1, 2, 1, 2, 1, 1,
};

namespace {

// The search starts at the parent, so an atom that is itself a window gets the window around it.
// Returns null for a null atom or when no ancestor is a window.
TWindow* WindowAbove(TAtom* atom) {
    for (TAtom* a = atom ? atom->parent : nullptr; a; a = a->parent) {
        if (TWindow* window = dynamic_cast<TWindow*>(a)) return window;
    }
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Title bar

void TTitleBar::InitTitleBar() {
    // Every constructor calls this before setting a title. It does not free an earlier one, so it
    // is only for a bar under construction.
    title = nullptr;
    options = uint16_t(options | gfGrowRight | ofUnfocusedKeys);
}

TTitleBar::TTitleBar() : TZone() { InitTitleBar(); }

// The height argument is ignored: the bar is TitleBarHeight high whatever the caller passes.
TTitleBar::TTitleBar(int16_t x, int16_t y, int16_t width, int16_t, const char* title_) : TZone() {
    InitTitleBar();
    Locate(x, y, width, TitleBarHeight);
    title = CopyText(title_);
}

TTitleBar::TTitleBar(const TRect& rect, const char* title_) : TZone() {
    InitTitleBar();
    Locate(rect.a.x, rect.a.y, int16_t(RectWidth(rect)), TitleBarHeight);
    title = CopyText(title_);
}

TTitleBar::~TTitleBar() {
    std::free(title);
    title = nullptr;
}

TAtom* TTitleBar::Build() { return new TTitleBar(); }

// The copy is made before the old title is freed, so text may point into the current title.
void TTitleBar::SetTitle(const char* text) {
    char* copy = CopyText(text);
    std::free(title);
    title = copy;
    InvalidateAll();
}

// Each call lowers the top of the parent's client rectangle by the bar's height: with a bar 20
// high, a top of 5 becomes 25.
void TTitleBar::ParentChanged(const TRect&) {
    // The client rectangle handed in is the parent's own; the parent's gadgets go below the bar.
    if (TZone* p = ParentZone()) p->client.a.y = int16_t(p->client.a.y + RectHeight(bounds));
}

int16_t TTitleBar::HandleEvent(TEvent& event) {
    if (TZone::HandleEvent(event)) return 1;
    if (event.type == evCommand && (event.command == cmSelected || event.command == cmDeselected)) {
        // Both bar and text colours depend on the selection, so the whole bar is redrawn.
        // Returning 0 leaves the command unconsumed.
        InvalidateAll();
        return 0;
    }
    if (event.type == evLeftDown) return DragWindow(event);
    return 0;
}

void TTitleBar::Draw(const TRect&) {
    const int16_t w = int16_t(RectWidth(bounds)), h = int16_t(RectHeight(bounds));
    TObject* window = Parent();
    const bool active = window && window->GetState(sfSelected);
    SetColour(active ? lcDarkGrey : lcBlack);
    // The fill stops one row short, because the last row is the mid-grey line drawn next. In a bar
    // 20 high the fill covers rows 0..18 and the line is row 19.
    FilledBox(0, 0, int16_t(w - 1), int16_t(h - 2));
    SetColour(lcMidGrey);
    HLine(0, int16_t(h - 1), int16_t(w - 1));
    if (!title || !*title || !SystemFont) return;

    SetColour(active ? lcWhite : lcLightGrey);
    TDrawScope bold(this);  // the title is the only bold text
    SystemFont->SetStyle(1);
    // Room for the full title and its terminating zero. FitText is given this size along with the
    // width, and if the allocation fails the bar is simply left without text.
    const int size = int(std::strlen(title)) + 1;
    char* shown = static_cast<char*>(std::malloc(size_t(size)));
    if (shown) {
        SystemFont->FitText(int16_t(w - TitleMargin), title, shown, size);
        // Centred by what is drawn: the '&' before a hot letter is not.
        const int16_t tw = SystemFont->MnemonicTextWidth(shown);
        const int16_t th = SystemFont->TextHeight(shown);
        // The line at the bottom is left out of the vertical centring. With w = 190, tw = 60, h =
        // 20 and th = 13 the text starts at (65, 3).
        DrawMnemonicText(int16_t((w - tw) / 2), int16_t((h - 1 - th) / 2), shown, SystemFont);
        std::free(shown);
    }
}

// Returns 0 when the mouse is not inside or there is no parent zone. Once the drag has begun it
// returns 1, whether or not the window moved.
int16_t TTitleBar::DragWindow(TEvent& event) {
    if (!GetState(sfMouseIn)) return 0;
    TZone* window = ParentZone();
    if (!window) return 0;

    const TPoint p = event.where;
    TPoint o;
    window->MakeGlobal(window->bounds.a, o);
    // The box is given relative to the pointer, so it keeps its grip where the press was. For a
    // window at (100, 50), 200 wide, pressed at (130, 56), ox is -30, oy is -6 and the right edge
    // is at 169.
    const int ox = o.x - p.x, oy = o.y - p.y;
    SetCursorShape(csHand);
    MouseSetCursorMode(MouseCursorBox, ox, oy, ox + RectWidth(window->bounds) - 1,
                       oy + RectHeight(window->bounds) - 1, LibraryColors[lcWhite]);

    TEvent release;
    const int16_t released = WaitLeftRelease(this, release);

    // The pointer is put back to normal before released is tested, so a wait without a release
    // also ends the box.
    MouseSetCursorMode(MouseCursorNormal);
    RestoreCursorShape();
    if (released) {
        const TPoint d = release.where - p;
        if (d.x != 0 || d.y != 0) {
            // The window goes wherever the pointer went, partly off the screen if need be.
            window->InvalidateAll();
            // The old area has to be invalidated before this line, since afterwards bounds
            // describes only the new place.
            window->bounds += d;
            RebuildRegionsAround(window);
            window->InvalidateAll();
        }
    }
    return 1;
}

// ---------------------------------------------------------------------------------------------------------------
// Title boxes

TTitleBox::TTitleBox() : TStdButton(), window(nullptr) {
    // Not selectable: a selected box would take Space (and Tab) from any window whose gadgets leave them,
    // so Space would close or reduce the window. The hot keys do not need the selection.
    options = uint16_t((options | gfGrowLeft | gfGrowRight) & ~ofSelectable);
}

TTitleBox::TTitleBox(int16_t x, int16_t y, TWindow* window_, int16_t command_, uint16_t hotKey_,
                     TScreenBitmap* icon_)
    : TStdButton(x, y, TitleBoxSize, TitleBoxSize, int32_t(command_), hotKey_, 0, nullptr, icon_),
      window(window_) {
    // Repeated from the default constructor, which this one does not go through; keep the two the
    // same.
    options = uint16_t((options | gfGrowLeft | gfGrowRight) & ~ofSelectable);
}

TTitleBox::~TTitleBox() {}

TAtom* TTitleBox::Build() { return new TTitleBox(); }

// A box built by default has no window pointer, so it falls back on the nearest window above it:
// from the box to its title bar, then to the window holding the bar.
TWindow* TTitleBox::TargetWindow() { return window ? window : WindowAbove(this); }

// The target travels with the command, so the receiver can tell which window is meant without
// relying on the selection. The pointer is null when the box has no window of its own and none
// above it.
void TTitleBox::Click() { PostCommand(command, static_cast<void*>(TargetWindow())); }

// This class and the two below differ only in what they hand to TTitleBox: command, hot key and
// picture. Each box creates its own icon.
TCloseBox::TCloseBox(int16_t x, int16_t y, TWindow* window_)
    : TTitleBox(x, y, window_, int16_t(cmCloseWindow), kbAltF3,
                new TSysIcone(TitleBoxIconSize, TitleBoxIconSize, CloseBoxPicture)) {}
TCloseBox::~TCloseBox() {}

// Passes 0 as its hot key, where the close box has Alt+F3 and the enlarge box F5.
TReduceBox::TReduceBox(int16_t x, int16_t y, TWindow* window_)
    : TTitleBox(x, y, window_, int16_t(cmReduce), 0,
                new TSysIcone(TitleBoxIconSize, TitleBoxIconSize, ReduceBoxPicture)) {}
TReduceBox::~TReduceBox() {}

TEnlargeBox::TEnlargeBox(int16_t x, int16_t y, TWindow* window_)
    : TTitleBox(x, y, window_, int16_t(cmEnlarge), kbF5,
                new TSysIcone(TitleBoxIconSize, TitleBoxIconSize, EnlargeBoxPicture)) {}
TEnlargeBox::~TEnlargeBox() {}

}  // namespace kavro
