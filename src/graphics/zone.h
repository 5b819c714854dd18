/// \file
/// The zone: base of everything visible. A rectangle inside its parent zone that draws itself in its own
/// coordinates, keeps the regions where it and its children paint, passes damage up the tree, tracks the
/// mouse and moves its edges when its parent grows.
#pragma once
#include <cstdint>
#include <vector>

#include "core/geometry.h"
#include "core/object.h"
#include "kit/kit.h"
#include "core/event.h"
#include "graphics/graphics.h"  // the cursor shapes
#include "mechanism/screenzone.h"

namespace kavro {

class TScreenZone;
class TStream;
class TFont;
class TZone;

/// \cond internal
/// Shape now shown and the one before it; both csArrow at start.
///@{
extern uint8_t CurrentCursorShape;
extern uint8_t PreviousCursorShape;
///@}

/// The zone under the mouse after the last mouse-over pass. It lives here rather than in the shell because
/// zones claim it (TrackMouse) and clear it (destructor), and the shell sits above this library.
extern TZone* MouseOverZone;
/// \endcond

/// A rectangle of the screen that draws itself: the base of every window, gadget and view.
/// A zone's bounds are in its parent's local coordinates; its own local coordinates start at (0, 0), its
/// top-left corner, so a child placed at (10, 30) in a window stands 10 pixels right of and 30 below the window's
/// outer corner, title bar included. client is the rectangle left for content (a title bar or an inner frame
/// narrows it), which each child is told of as it is added (ParentChanged); a child is never moved into it.
/// A zone paints itself in Draw, called by the paint pass with the clip rectangle; to change its face, the
/// program changes its state and calls Invalidate, and the damaged rectangle is repainted when the main loop
/// is idle. The grow options (gfGrow...) say which edges follow the parent when
/// the parent is resized.
class TZone : public TObject {
public:
    KAVRO_CLASS_MEMBERS(TZone);

    TRect bounds;            ///< in the parent's local coordinates
    TPoint origin;           ///< screen position of local (0, 0); valid between BeginDraw and EndDraw
    GrColor colour;          ///< current drawing colour: a kit colour value (colour bits only)
    GrColor writeMode;       ///< the kit's write operation joined to colour in every primitive (GrWRITE, GrXOR...)
    int16_t drawDepth;       ///< nesting of BeginDraw / EndDraw
    int16_t cursorShape;     ///< cs... shape wanted while the mouse is over the zone
    TRect client;            ///< own rectangle in local coordinates, (0, 0)-(w-1, h-1)
    TScreenZone* ownRegion;  ///< where the zone paints its own face: its rectangle less its visible children
    TScreenZone* childRegion;  ///< where its children are painted: its whole rectangle

    TZone();  ///< the default form, which the class register and the loader build
    /// A zone at (x, y) of its parent, width by height pixels (or with rect as its bounds).
    ///@{
    TZone(int16_t x, int16_t y, int16_t width, int16_t height);
    explicit TZone(const TRect& rect);
    ///@}

    ~TZone() override;  ///< destroys the object with its children and what it owns
    TAtom* Build() override;
    /// Out of the parent, which rebuilds its regions and repaints where the zone was.
    void Remove() override;
    /// The object's Add; a zone child is told the client rectangle (ParentChanged), and the regions are rebuilt.
    void Add(TAtom* child) override;
    /// The object's part, then bounds and client (four 16-bit numbers each); a loaded zone's regions are
    /// made again at once.
    ///@{
    void Store(TStream& stream) override;
    void Load(TStream& stream) override;
    ///@}
    /// The object's handling; then a mouse move sets or clears sfMouseIn (TrackMouse).
    int16_t HandleEvent(TEvent& event) override;

    /// Paints the face inside the local clip rectangle; the kit's clip box is already set to it. Whatever it
    /// changes of the drawing state (graphics/drawstate.h) is put back after it.
    virtual void Draw(const TRect& clip);
    /// Declares a local rectangle damaged; it travels up the parents into the desktop's damage list.
    ///@{
    virtual void Invalidate(const TRect& rect);
    virtual void InvalidateRect(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    virtual void InvalidateAll();
    ///@}
    /// Repaints the portion of the local rectangle that this zone and its children show, each Draw in the caller's
    /// drawing state, which is the caller's again afterwards. A zone that has no regions yet builds them first.
    ///@{
    virtual void Paint(const TRect& rect);
    virtual void MouseEnter();
    virtual void MouseLeave();
    ///@}
    /// Flushes collected damage; the desktop does the work.
    virtual void Update();
    /// point is in the parent's coordinates (as bounds are); out becomes the screen point.
    virtual void MakeGlobal(const TPoint& point, TPoint& out);
    /// The inverse: a screen point into the parent's coordinates.
    ///@{
    virtual void MakeLocal(const TPoint& point, TPoint& out);
    virtual void UpdateRegions();
    virtual void GetBounds(TRect& out);
    ///@}
    /// The part of bounds (in the parent's coordinates) that the zone's own Draw paints over whatever lies
    /// below it: all of it, unless a zone leaves some of its face to show through (a standard window its outer
    /// ring). Drawing outside the paint pass keeps off it when the zone lies above (windows/visible.h).
    virtual void GetFace(TRect& out);
    /// Sets or clears sfMouseIn from the screen point and claims MouseOverZone; returns 0. A zone whose bounds
    /// hold the point but that lies under the zone already claimed (one that is not inside it: a window above,
    /// a later sibling) is covered there and does not get sfMouseIn.
    virtual int16_t TrackMouse(const TPoint& point, uint16_t buttons);
    /// Called on a child when it is added, with the parent's client rectangle.
    virtual void ParentChanged(const TRect& parentClient);
    /// Moves the edges selected by the grow flags, then the children's, then rebuilds the regions.
    ///@{
    virtual void Grow(int16_t dx, int16_t dy);
    virtual void Resized();
    ///@}

    /// SetData and GetData of a typed record, which must be DataSize bytes: CheckRecordSize makes sure
    /// before anything is read or written (a mismatch ends the program, naming both sizes).
    ///@{
    template <class Record, class = EnableIfRecord<Record>>
    void SetRecord(const Record& record) {
        static_assert(std::is_trivially_copyable<Record>::value, "a record is plain bytes");
        if (CheckRecordSize(this, sizeof record)) SetData(&record);
    }
    template <class Record, class = EnableIfRecord<Record>>
    void GetRecord(Record& record) {
        static_assert(IsPlainRecord<Record>, "a record is plain bytes that GetRecord can fill");
        if (CheckRecordSize(this, sizeof record)) GetData(&record);
    }
    ///@}

    /// Geometry.
    ///@{
    void Locate(int16_t x, int16_t y, int16_t width, int16_t height);
    TZone* ParentZone();  ///< the parent when it is a zone, else null
    TAtom* NextChild(TAtom* child);
    ///@}

    /// Drawing, in local coordinates, through the kit with colour | writeMode.
    ///@{
    void BeginDraw();
    int16_t EndDraw();  ///< nonzero when the nesting reached 0
    void Plot(const TPoint& point);
    void Plot(int16_t x, int16_t y);
    void HLine(int16_t x1, int16_t y, int16_t x2);
    void VLine(int16_t x, int16_t y1, int16_t y2);
    void Line(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    void FilledBox(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    void Box(int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    void DrawText(int16_t x, int16_t y, const char* text, TFont* font);
    void DrawChar(int16_t x, int16_t y, char character, TFont* font);
    void DrawMnemonicText(int16_t x, int16_t y, const char* text, TFont* font);
    ///@}
    /// Two-pixel 3-D frame; returns 1 when sunken, 0 when raised.
    ///@{
    int16_t Bevel(int16_t sunken, int16_t x1, int16_t y1, int16_t x2, int16_t y2);
    int16_t BevelAll(int16_t sunken);
    ///@}
    /// One of the five library colours (lcBlack to lcWhite); other indexes leave the colour unchanged.
    ///@{
    void SetColour(int16_t index);
    void SetColourValue(GrColor value);
    ///@}
    /// 0 write, 1 XOR, 2 OR, 3 AND; other modes change nothing.
    void SetWriteMode(int16_t mode);

    /// A cursor shape (csArrow to csBeam); other values do nothing.
    ///@{
    static void SetCursorShape(int16_t n);
    static void RestoreCursorShape();
    ///@}

    TZone(const TZone&) = delete;
    TZone& operator=(const TZone&) = delete;

private:
    void DefaultInit();
    /// New regions, each one rectangle: the whole zone.
    void ResetRegions();
    /// The visible children cut out of the own region, kept step by step: a rebuild after a change near the
    /// end of the child list (the last child added or moved) starts from where the change begins.
    ///@{
    TRegionSteps childSteps;
    TRegionCopy wholeCopy;  ///< the whole zone as one rectangle
    ///@}
    /// The colour with the write mode joined; in plain writing a colour value keeps its own operation.
    GrColor Ink() const { return writeMode == GrWRITE ? colour : ((colour & ~GrWRITEMODE) | writeMode); }
};

/// The atom as a TZone, or null: what dynamic_cast<TZone*> gives.
inline TZone* AsZone(TAtom* atom) { return AtomCast<TZone>(atom); }

}  // namespace kavro
