/// \file
/// The list box: a framed list of texts, one a line, black on white, the selected line white on black, with a
/// vertical lift at the right. It counts in items, not pixels, and draws only the lines on show, so a list of
/// a hundred thousand items scrolls as a short one does. Up, Down, PgUp, PgDn, Home and End move the
/// selection and keep it in view; a letter goes to the next item that starts with it in either case; a click
/// selects, a double click or Enter chooses; the wheel scrolls. Each change of the selection posts
/// cmListSelected, a choice cmListChosen, both with the list as the event's object.
#pragma once
#include <cstdint>

#include "core/atom.h"
#include "core/geometry.h"
#include "graphics/zone.h"

namespace kavro {

class TStream;
class TLift;

const int32_t cmListSelected = 4300;  ///< the selection changed (object = the list)
const int32_t cmListChosen = 4301;    ///< an item was chosen, by a double click or Enter (object = the list)

/// Lines a notch of the wheel scrolls.
constexpr int32_t ListWheelLines = 3;

/// A list of texts, one a line, from which the user selects and chooses one.
/// It counts in items, not pixels, so a long list scrolls as a short one does. A change of the selection posts
/// cmListSelected, a choice (a double click or Enter) cmListChosen, both with the list as the event's object.
class TListBox : public TZone {
public:
    KAVRO_CLASS_MEMBERS(TListBox);

    char** items;       ///< count owned copies (malloc blocks)
    /// The items held, and the room for them in items.
    ///@{
    int32_t count, capacity;
    ///@}
    int32_t selected;   ///< -1: none
    int32_t top;        ///< the first item on show
    TLink<TLift> lift;  ///< a child; none in a default list box

    /// No lift, no items (the form the class register and the loader use).
    ///@{
    TListBox();
    TListBox(int16_t x, int16_t y, int16_t width, int16_t height);
    ///@}
    ~TListBox() override;  ///< destroys the object with its children and what it owns

    TAtom* Build() override;
    /// Writes the zone's part (the lift goes as a child), then the item count as 4 bytes and each item as a
    /// counted text. The selection is the record's, not the stored form's.
    void Store(TStream& stream) override;
    /// Reads what Store wrote: the zone's part with its lift, then the items; nothing is selected after.
    void Load(TStream& stream) override;
    /// Selects the index the record holds: 4 bytes little-endian, -1 for none.
    void SetData(const void* record) override;
    /// Writes the selected index into the record: 4 bytes little-endian, -1 for none.
    void GetData(void* record) override;
    /// The record's size: 4 bytes, the selected index.
    int32_t DataSize() override;
    /// Clicks select (a double click chooses), the wheel scrolls, the lift's notices move the lines shown.
    int16_t HandleEvent(TEvent& event) override;
    /// Up, Down, PgUp, PgDn, Home and End move the selection, a letter goes to the next item starting with
    /// it, Enter chooses; Tab and the rest go on as for any zone.
    int16_t HandleKey(uint16_t key, uint16_t shift) override;
    /// Draws the frame and the lines on show that meet the clip, the selected one white on black.
    void Draw(const TRect& clip) override;

    /// Adds a copy at the end (null counts as an empty text).
    void AddItem(const char* text);
    /// Removes the item; an index out of range is refused with a trace line.
    void RemoveItem(int32_t index);
    void Clear();                                 ///< removes every item
    int32_t ItemCount() const { return count; }  ///< the number of items
    /// The item's text, or null for an index out of range.
    const char* ItemText(int32_t index) const;
    int32_t Selected() const { return selected; }  ///< the selected item's index; -1: none
    /// Selects the item (held in the range; -1: none), brings it into view and posts cmListSelected when
    /// it changed.
    void SetSelected(int32_t index);
    /// Shows from the item on, held so that the last page is full.
    void ScrollTo(int32_t first);
    /// The lines that fit between the frame's edges.
    int32_t LinesShown() const;
    /// The item at the screen point, or -1.
    int32_t ItemAt(const TPoint& where);

    TListBox(const TListBox&) = delete;
    TListBox& operator=(const TListBox&) = delete;

private:
    int16_t LineHeight() const;
    /// Items a step of the lift stands for: 1 unless the count passes the lift's 16-bit range.
    int32_t LiftScale() const;
    /// The lift's range and window from the count and top.
    ///@{
    void UpdateLift();
    void InvalidateLines();
    ///@}
};

}  // namespace kavro
