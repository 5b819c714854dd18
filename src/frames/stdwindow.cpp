/*
 * Builds framed windows and the corner handles that resize them. InitStdWindow does the assembly
 * for both sized constructors: it places the window, takes the frame off the client rectangle,
 * then adds the corners and last the title bar. A left press on a corner goes to DragFrame of the
 * parent window, which waits in its own loop for the release and only then changes the bounds. The
 * corner number ties picture, cursor and drag direction together, and a loaded corner works it out
 * again from its grow options.
 */
#include "frames/stdwindow.h"

#include <algorithm>

#include "graphics/bitmaps.h"
#include "graphics/colors.h"
#include "kit/kit.h"
#include "shell/shell.h"
#include "windows/desktop.h"
#include "frames/titlebar.h"

namespace kavro {

KAVRO_CLASS(TWindowFrameCorner);
KAVRO_CLASS(TStdWindow);

namespace {

// The raised L-shaped ridge of the frame at each corner: light grey towards the top-left, dark grey towards
// the bottom-right, on the face colour.
const int8_t CornerPictures[4][FrameCornerSize * FrameCornerSize] = {
    // top-left
    {
        3, 3, 3, 3, 3, 3, 3, 3, 3, 3,
        3, 2, 2, 2, 2, 2, 2, 2, 2, 1,
        3, 2, 2, 2, 2, 2, 2, 2, 2, 1,
        3, 2, 2, 2, 2, 2, 2, 2, 2, 1,
        3, 2, 2, 2, 1, 1, 1, 1, 1, 1,
        3, 2, 2, 2, 1, 2, 2, 2, 2, 2,
        3, 2, 2, 2, 1, 2, 2, 2, 2, 2,
        3, 2, 2, 2, 1, 2, 2, 2, 2, 2,
        3, 2, 2, 2, 1, 2, 2, 2, 2, 2,
        3, 1, 1, 1, 1, 2, 2, 2, 2, 2,
    },
    // top-right
    {
        3, 3, 3, 3, 3, 3, 3, 3, 3, 3,
        3, 2, 2, 2, 2, 2, 2, 2, 2, 1,
        3, 2, 2, 2, 2, 2, 2, 2, 2, 1,
        3, 2, 2, 2, 2, 2, 2, 2, 2, 1,
        3, 1, 1, 1, 1, 2, 2, 2, 2, 1,
        2, 2, 2, 2, 2, 3, 2, 2, 2, 1,
        2, 2, 2, 2, 2, 3, 2, 2, 2, 1,
        2, 2, 2, 2, 2, 3, 2, 2, 2, 1,
        2, 2, 2, 2, 2, 3, 2, 2, 2, 1,
        2, 2, 2, 2, 2, 3, 1, 1, 1, 1,
    },
    // bottom-right
    {
        2, 2, 2, 2, 2, 3, 3, 3, 3, 3,
        2, 2, 2, 2, 2, 3, 2, 2, 2, 1,
        2, 2, 2, 2, 2, 3, 2, 2, 2, 1,
        2, 2, 2, 2, 2, 3, 2, 2, 2, 1,
        2, 2, 2, 2, 2, 3, 2, 2, 2, 1,
        3, 3, 3, 3, 3, 3, 2, 2, 2, 1,
        3, 2, 2, 2, 2, 2, 2, 2, 2, 1,
        3, 2, 2, 2, 2, 2, 2, 2, 2, 1,
        3, 2, 2, 2, 2, 2, 2, 2, 2, 1,
        3, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    },
    // bottom-left
    {
        3, 3, 3, 3, 3, 2, 2, 2, 2, 2,
        3, 2, 2, 2, 1, 2, 2, 2, 2, 2,
        3, 2, 2, 2, 1, 2, 2, 2, 2, 2,
        3, 2, 2, 2, 1, 2, 2, 2, 2, 2,
        3, 2, 2, 2, 1, 2, 2, 2, 2, 2,
        3, 2, 2, 2, 2, 3, 3, 3, 3, 3,
        3, 2, 2, 2, 2, 2, 2, 2, 2, 1,
        3, 2, 2, 2, 2, 2, 2, 2, 2, 1,
        3, 2, 2, 2, 2, 2, 2, 2, 2, 1,
        3, 1, 1, 1, 1, 1, 1, 1, 1, 1,
    },
};

}  // namespace

// The table is in the order of the corner numbers, which start at 1, so fcBottomRight (3) reads
// CornerPictures[2]. The range check comes first because 0 or 5 would index outside the table.
const int8_t* FrameCornerPicture(int16_t corner) {
    if (corner < fcTopLeft || corner > fcBottomLeft) return nullptr;
    return CornerPictures[corner - 1];
}

// ---------------------------------------------------------------------------------------------------------------
// Frame corner

TWindowFrameCorner::TWindowFrameCorner() : TZone(), picture(nullptr), corner(0) {}

// The default constructor runs first and leaves picture null, so Draw and the destructor can test
// or delete it even when no picture data is given.
TWindowFrameCorner::TWindowFrameCorner(int16_t x, int16_t y, const int8_t* pictureData, int16_t cursorShape_,
                                       int16_t corner_, uint16_t options_)
    : TWindowFrameCorner() {
    Locate(x, y, FrameCornerSize, FrameCornerSize);
    options = uint16_t(options | options_);
    corner = corner_;
    if (cursorShape_ != csArrow) cursorShape = cursorShape_;
    if (pictureData) picture = new TSysIcone(FrameCornerSize, FrameCornerSize, pictureData);
}

TWindowFrameCorner::~TWindowFrameCorner() {
    delete picture;
    picture = nullptr;
}

TAtom* TWindowFrameCorner::Build() { return new TWindowFrameCorner(); }

// A corner stores only its zone part. Its grow options (stored with it) tell which corner it is, so a
// loaded corner gets its number, cursor and picture back and resizes its window as the built one does,
// instead of coming back as a blank handle that drags nothing.
void TWindowFrameCorner::Load(TStream& stream) {
    // The zone must be loaded first: the switch below reads options, which this call restores.
    TZone::Load(stream);
    int16_t number = 0;
    // Only the grow bits are compared, so other option bits do not disturb the match. The cases
    // mirror the grow column of the table in InitStdWindow, and the two must be changed together.
    // A corner with no grow bits at all counts as the top-left one.
    switch (options & gfGrowAll) {
        case 0: number = fcTopLeft; break;
        case gfGrowLeft | gfGrowRight: number = fcTopRight; break;
        case gfGrowAll: number = fcBottomRight; break;
        case gfGrowTop | gfGrowBottom: number = fcBottomLeft; break;
        default: break;  // not one of ours: it stays a corner that drags nothing
    }
    corner = number;
    // Diagonally opposite corners share a cursor. With number 0 the cursor stays as the zone left
    // it.
    if (number) cursorShape = (number == fcTopLeft || number == fcBottomRight) ? csSizeNWSE : csSizeNESW;
    // Load may run on a corner that already has a picture, so the old one is freed. The null
    // matters when number is 0, since nothing is then assigned below.
    delete picture;
    picture = nullptr;
    if (const int8_t* map = FrameCornerPicture(number))
        picture = new TSysIcone(FrameCornerSize, FrameCornerSize, map);
}

int16_t TWindowFrameCorner::HandleEvent(TEvent& event) {
    if (TZone::HandleEvent(event)) return 1;
    if (event.type != evLeftDown) return 0;
    if (!GetState(sfMouseIn)) return 0;
    // Only the direct parent is looked at, which is where InitStdWindow puts its corners.
    TStdWindow* window = dynamic_cast<TStdWindow*>(parent);
    if (!window) return 0;  // a corner outside a standard window has nothing to drag
    // Returns only when the drag is over, so the window may already have new bounds when the press
    // is reported as consumed.
    window->DragFrame(corner, event.where);
    return 1;
}

void TWindowFrameCorner::Draw(const TRect&) {
    // A corner read back from a stream has no picture: it shows nothing rather than stale pixels.
    if (picture) picture->CopyToScreen(origin.x, origin.y);
}

// ---------------------------------------------------------------------------------------------------------------
// Standard window

TStdWindow::TStdWindow() : TWindow() {}

TStdWindow::TStdWindow(int16_t x, int16_t y, int16_t width, int16_t height, const char* title, uint16_t style)
    : TWindow(x, y, width, height) {
    InitStdWindow(x, y, width, height, title, style);
}

TStdWindow::TStdWindow(const TRect& rect, const char* title, uint16_t style) : TWindow(rect) {
    InitStdWindow(rect.a.x, rect.a.y, int16_t(RectWidth(rect)), int16_t(RectHeight(rect)), title, style);
}

TStdWindow::~TStdWindow() {}

TAtom* TStdWindow::Build() { return new TStdWindow(); }

// Meant to run once for each window: a second call would add another title bar and, with
// wfCorners, another four corners.
void TStdWindow::InitStdWindow(int16_t x, int16_t y, int16_t width, int16_t height, const char* title,
                               uint16_t style) {
    Locate(x, y, width, height);
    // The mask keeps style bits from touching the other options: a style of 0x0F01 adds only
    // 0x0F00.
    options = uint16_t(options | (style & wfStyleMask));
    // The frame comes off all four sides. A client rectangle of 0..199 by 0..99 becomes 5..194 by
    // 5..94, and the title bar below is placed from this reduced rectangle.
    client.a.x = int16_t(client.a.x + StdWindowFrame);
    client.a.y = int16_t(client.a.y + StdWindowFrame);
    client.b.x = int16_t(client.b.x - StdWindowFrame);
    client.b.y = int16_t(client.b.y - StdWindowFrame);

    const int16_t w = width, h = height;
    if (style & wfCorners) {
        struct Place {
            int16_t x, y, cursor;
            uint16_t grow;
        };
        // Listed in corner number order, because the loop picks entry c - 1. In a 200 by 100
        // window the right-hand corners start at x = 190 and the lower ones at y = 90. The grow
        // bits also serve as the corner's identity when it is loaded, so each of the four sets
        // must stay distinct.
        const Place places[4] = {
            {0, 0, csSizeNWSE, 0},
            {int16_t(w - FrameCornerSize), 0, csSizeNESW, uint16_t(gfGrowLeft | gfGrowRight)},
            {int16_t(w - FrameCornerSize), int16_t(h - FrameCornerSize), csSizeNWSE, gfGrowAll},
            {0, int16_t(h - FrameCornerSize), csSizeNESW, uint16_t(gfGrowTop | gfGrowBottom)},
        };
        for (int16_t c = fcTopLeft; c <= fcBottomLeft; ++c) {
            const Place& p = places[c - 1];
            Add(new TWindowFrameCorner(p.x, p.y, FrameCornerPicture(c), p.cursor, c, p.grow));
        }
    }

    TTitleBar* bar = new TTitleBar(client.a.x, client.a.y, int16_t(RectWidth(client)), int16_t(RectHeight(client)),
                                   title);
    // Boxes are laid out from right to left, 17 pixels apart, and a missing box leaves no gap.
    // With w = 200 and all three, close is at 173, enlarge at 156 and reduce at 139; without a
    // close box, enlarge moves to 173 and reduce to 156.
    int16_t m = int16_t(w - 27);
    if (style & wfCloseBox) {
        bar->Add(new TCloseBox(m, 3, this));
        m = int16_t(w - 44);
    }
    if (style & wfEnlargeBox) {
        bar->Add(new TEnlargeBox(m, 3, this));
        m = int16_t(m - 17);
    }
    if (style & wfReduceBox) bar->Add(new TReduceBox(m, 3, this));
    // The bar starts 5 pixels in while a corner is 10 pixels wide, so they overlap.
    Add(bar);  // after the corners, so that it lies above them
}

// Searches direct children only and returns the first match, so a bar nested deeper is not found.
TTitleBar* TStdWindow::TitleBar() {
    for (TAtom* child = firstChild; child; child = child->next) {
        if (TTitleBar* bar = dynamic_cast<TTitleBar*>(child)) return bar;
    }
    return nullptr;
}

void TStdWindow::SetTitle(const char* title) {
    if (TTitleBar* bar = TitleBar()) bar->SetTitle(title);
}

int16_t TStdWindow::HandleEvent(TEvent& event) {
    if (TWindow::HandleEvent(event)) return 1;
    if (event.type == evCommand && (event.command == cmSelected || event.command == cmDeselected)) {
        const int16_t w = int16_t(RectWidth(bounds)), h = int16_t(RectHeight(bounds));
        // Selection changes only the outline colour, so four 5-pixel bands are enough and the face
        // is left alone. In a 200 by 100 window these are rows 0..4 and 95..99 at full width, then
        // columns 0..4 and 195..199 over rows 5..94, with no pixel covered twice.
        InvalidateRect(0, 0, int16_t(w - 1), 4);
        InvalidateRect(0, int16_t(h - 5), int16_t(w - 1), int16_t(h - 1));
        InvalidateRect(0, 5, 4, int16_t(h - 6));
        InvalidateRect(int16_t(w - 5), 5, int16_t(w - 1), int16_t(h - 6));
    }
    return 0;
}

void TStdWindow::Draw(const TRect&) {
    const int16_t w = int16_t(RectWidth(bounds)), h = int16_t(RectHeight(bounds));
    SetColour(GetState(sfSelected) ? lcDarkGrey : lcBlack);
    // The two one-pixel boxes form the outline. For a 200 by 100 window they run from (2, 2) to
    // (197, 97) and from (3, 3) to (196, 96), and the face fills (4, 4) to (195, 95).
    Box(2, 2, int16_t(w - 3), int16_t(h - 3));
    Box(3, 3, int16_t(w - 4), int16_t(h - 4));
    SetColour(lcMidGrey);
    FilledBox(4, 4, int16_t(w - 5), int16_t(h - 5));
}

void TStdWindow::GetFace(TRect& out) { GetBounds(out); }

void TStdWindow::DragFrame(int16_t corner, const TPoint& pressPoint) {
    TPoint o;
    MakeGlobal(bounds.a, o);
    const int x0 = o.x, y0 = o.y;
    const int x1 = x0 + RectWidth(bounds) - 1, y1 = y0 + RectHeight(bounds) - 1;
    const int mw = minSize.x, mh = minSize.y;
    const int maxX = GrMaxX(), maxY = GrMaxY();

    // The pointer is put on the grabbed corner so that the rubber band starts as the window's outline; the
    // window then follows the displacement of the release from the press point.
    const TPoint start = pressPoint;
    // For each corner, w is where the pointer is put, l1 and l2 bound its travel, and a is the
    // opposite corner, which anchors the rubber band. With x from 100 to 299 and a minimum width
    // of 80, a left corner may go no further right than 220 and a right corner no further left
    // than 179. Any other corner number shows no band but still waits for the release.
    if (corner >= fcTopLeft && corner <= fcBottomLeft) {
        int wx = 0, wy = 0, lx1 = 0, ly1 = 0, lx2 = 0, ly2 = 0, ax = 0, ay = 0;
        switch (corner) {
            case fcTopLeft:
                wx = x0, wy = y0, lx1 = 0, ly1 = 0, lx2 = x1 - mw + 1, ly2 = y1 - mh + 1, ax = x1, ay = y1;
                break;
            case fcTopRight:
                wx = x1, wy = y0, lx1 = x0 + mw - 1, ly1 = 0, lx2 = maxX, ly2 = y1 - mh + 1, ax = x0, ay = y1;
                break;
            case fcBottomRight:
                wx = x1, wy = y1, lx1 = x0 + mw - 1, ly1 = y0 + mh - 1, lx2 = maxX, ly2 = maxY, ax = x0, ay = y0;
                break;
            default:
                wx = x0, wy = y1, lx1 = 0, ly1 = y0 + mh - 1, lx2 = x1 - mw + 1, ly2 = maxY, ax = x1, ay = y0;
                break;
        }
        // A window partly off the screen gives limits beyond it; the pointer can only be on the screen.
        lx1 = std::clamp(lx1, 0, maxX), lx2 = std::clamp(lx2, 0, maxX);
        ly1 = std::clamp(ly1, 0, maxY), ly2 = std::clamp(ly2, 0, maxY);
        MouseSetLimits(lx1, ly1, lx2, ly2);
        // std::clamp needs its low bound not above its high one. That holds because each axis has
        // one limit on a screen edge and the other has just been clamped to the screen.
        MouseWarp(std::clamp(wx, lx1, lx2), std::clamp(wy, ly1, ly2));
        MouseSetCursorMode(MouseCursorRubber, ax, ay, LibraryColors[lcWhite]);
    }

    TEvent release;
    const int16_t released = WaitLeftRelease(this, release);

    // Undone before released is tested, so that a wait ending without a release does not leave the
    // pointer confined or the band showing.
    MouseSetCursorMode(MouseCursorNormal);
    MouseSetLimits(0, 0, maxX, maxY);
    if (!released) return;

    const int16_t dx = int16_t(release.where.x - start.x), dy = int16_t(release.where.y - start.y);
    if (dx == 0 && dy == 0) return;
    // a is the shift of the top-left corner and b that of the bottom-right one; each drag fills
    // one x and one y, and the rest stay 0.
    int16_t ax = 0, ay = 0, bx = 0, by = 0;
    switch (corner) {
        case fcTopLeft: ax = dx, ay = dy; break;
        case fcTopRight: bx = dx, ay = dy; break;
        case fcBottomRight: bx = dx, by = dy; break;
        case fcBottomLeft: ax = dx, by = dy; break;
        default: break;
    }
    // Called before and after the change, so that both the area the window leaves and the one it
    // takes up are redrawn.
    InvalidateAll();
    // The shift moves the whole rectangle, then Grow corrects the size. Dragging the top-left
    // corner by (10, 5) shifts by (10, 5) and grows by (-10, -5), so the bottom-right corner stays
    // put; dragging the bottom-right one by (10, 5) only grows.
    bounds += TPoint(ax, ay);
    Grow(int16_t(bx - ax), int16_t(by - ay));
    RebuildRegionsAround(this);
    InvalidateAll();
}

}  // namespace kavro
