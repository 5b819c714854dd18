/*
 * Keeps a growing array of owned texts and maps item indices to screen lines and to steps of a
 * vertical lift. The methods share count, top and selected: a change of count or top has to be
 * followed by UpdateLift, and ScrollTo holds top so that the last page stays full. Keys, clicks
 * and SetData select through SetSelected, which scrolls the item into view and posts the command.
 * A move of the lift comes back as cmLiftMovedV, which HandleEvent turns into a call of ScrollTo.
 */
#include "extras/listbox.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>

#include "core/errors.h"
#include "core/event.h"
#include "core/stream.h"
#include "core/trace.h"
#include "core/utils.h"
#include "gadgets/lift.h"
#include "graphics/colors.h"
#include "graphics/fonts.h"

namespace kavro {

KAVRO_CLASS(TListBox);

namespace {
// The frame: one line of dark grey and one of black around the lines, inside the lift's strip.
constexpr int16_t ListFrame = 2;
// The lift's range is 16-bit: past this many items a step of it stands for several.
constexpr int32_t ListLiftUnits = 30000;
// Every line of text drawn goes through a buffer of this size, cut to the line's width.
constexpr int ListLineBytes = 256;
}  // namespace

TListBox::TListBox() : TZone(), items(nullptr), count(0), capacity(0), selected(-1), top(0) {
    options |= ofSelectable;
}

TListBox::TListBox(int16_t x, int16_t y, int16_t width, int16_t height) : TListBox() {
    Locate(x, y, width, height);
    TLift* vertical = new TLift(0, 0, width, height, 0);
    Add(vertical);
    vertical->SetTarget(this);
    vertical->SetStep(1);
    lift = vertical;
    UpdateLift();
}

TListBox::~TListBox() {
    for (int32_t i = 0; i < count; ++i) std::free(items[i]);
    std::free(items);
}

TAtom* TListBox::Build() { return new TListBox(); }

int16_t TListBox::LineHeight() const {
    // Never below 1, as it is a divisor in LinesShown, ItemAt and Draw.
    const int16_t h = SystemFont ? SystemFont->TextHeight(nullptr) : 16;
    return h > 0 ? h : 1;
}

int32_t TListBox::LinesShown() const {
    const int32_t inner = RectHeight(bounds) - 2 * ListFrame;
    // A part line does not count: a list 170 high with lines of 16 shows 166 / 16 = 10. The least
    // is 1 even in a tiny box, so a page is never empty.
    return std::max<int32_t>(1, inner / LineHeight());
}

// Rounds up, so the lift's units stay within 30000 and fit int16_t: 30001 items give a scale of 2,
// and 100000 give 4 and so 25000 units.
int32_t TListBox::LiftScale() const { return count > ListLiftUnits ? (count + ListLiftUnits - 1) / ListLiftUnits : 1; }

void TListBox::UpdateLift() {
    TLift* l = lift;
    if (!l) return;
    const int32_t scale = LiftScale();
    const int32_t shown = LinesShown();
    const int32_t units = std::max<int32_t>(1, (count + scale - 1) / scale);
    const int32_t first = top / scale;
    const int32_t length = std::max<int32_t>(1, shown / scale);
    const int32_t last = std::min<int32_t>(units - 1, first + length - 1);
    const int32_t end = std::max(first, last);
    if (l->rangeMin == 0 && l->rangeMax == units - 1 && l->first == first && l->last == end) return;
    // A list filled item by item changes the range at each one, mostly without moving the thumb by a pixel:
    // then the lift takes the new figures without repainting or notifying.
    if (l->thumbSize >= 0 && end - first + 1 < units) {
        // Works out the thumb the new figures would give, to compare it with the one on show. A
        // track of 100 with 10 of 40 units on show and first at 15 gives a size of 25 (if
        // LiftThumbMin is no larger), a travel of 75 and a place of 75 * 15 / 30 = 37.
        const int32_t length = l->TrackLength();
        const int32_t size = std::max<int32_t>(LiftThumbMin, int32_t(length * (double(end - first + 1) / units)));
        const int32_t travel = length - size;
        const double room = double(units - 1) - (end - first);
        const int32_t pos = room > 0 ? std::clamp<int32_t>(int32_t(travel * double(first) / room), 0,
                                                           std::max<int32_t>(0, travel))
                                     : 0;
        if (size == l->thumbSize && pos == l->thumbPos) {
            l->SetRange(0, int16_t(units - 1), 0);
            l->SetWindow(int16_t(first), int16_t(end), 0);
            return;
        }
    }
    l->SetRange(0, int16_t(units - 1), 0);
    l->SetWindow(int16_t(first), int16_t(end), 1);
}

void TListBox::InvalidateLines() {
    const int16_t right = lift ? int16_t(RectWidth(bounds) - LiftThickness - 1) : int16_t(RectWidth(bounds) - 1);
    InvalidateRect(0, 0, right, int16_t(RectHeight(bounds) - 1));
}

void TListBox::AddItem(const char* text) {
    if (count == capacity) {
        const int32_t grown = capacity < 16 ? 16 : capacity * 2;
        // Goes into a second pointer, as a failed realloc leaves the old block alive and items
        // must still point to it. The room doubles from 16, so filling a long list seldom has to
        // move the array.
        char** bigger = static_cast<char**>(std::realloc(items, sizeof(char*) * size_t(grown)));
        if (!bigger) {
            ErrorCode = errOutOfMemory;
            return;
        }
        items = bigger;
        capacity = grown;
    }
    char* copy = CopyText(text ? text : "");
    if (!copy) {
        ErrorCode = errOutOfMemory;
        return;
    }
    items[count++] = copy;
    // Only a new item on show needs drawing; the lift changes either way.
    if (count - 1 < top + LinesShown()) InvalidateLines();
    UpdateLift();
}

void TListBox::RemoveItem(int32_t index) {
    if (index < 0 || index >= count) {
        Trace("TListBox::RemoveItem: no item %ld among %ld\n", long(index), long(count));
        return;
    }
    std::free(items[index]);
    std::memmove(items + index, items + index + 1, sizeof(char*) * size_t(count - index - 1));
    --count;
    // The selection follows its item: with 5 selected, removing 2 makes it 4 without a command, as
    // the item is the same; removing 5 itself leaves nothing selected and posts.
    if (selected == index) {
        selected = -1;
        PostCommand(cmListSelected, this);
    } else if (selected > index) {
        --selected;
    }
    // The last page may have moved up past top: with 10 lines, top at 10 and 20 items down to 19,
    // this gives 9. ScrollTo does nothing when top still holds, so the two calls after it are
    // needed.
    ScrollTo(top);
    InvalidateLines();
    UpdateLift();
}

void TListBox::Clear() {
    for (int32_t i = 0; i < count; ++i) std::free(items[i]);
    count = 0;
    top = 0;
    if (selected != -1) {
        selected = -1;
        PostCommand(cmListSelected, this);
    }
    InvalidateLines();
    UpdateLift();
}

// The text stays the list's own and is good until its item is removed or the list is cleared or
// destroyed. AddItem may move the array, but not the texts.
const char* TListBox::ItemText(int32_t index) const { return index >= 0 && index < count ? items[index] : nullptr; }

void TListBox::ScrollTo(int32_t first) {
    // 100 items with 10 lines allow 0 to 90, so ScrollTo(count) is a way to ask for the last page.
    const int32_t most = std::max<int32_t>(0, count - LinesShown());
    first = std::clamp<int32_t>(first, 0, most);
    if (first == top) return;
    top = first;
    InvalidateLines();
    UpdateLift();
}

void TListBox::SetSelected(int32_t index) {
    index = count ? std::clamp<int32_t>(index, -1, count - 1) : -1;
    if (index >= 0) {
        if (index < top)
            ScrollTo(index);
        else if (index >= top + LinesShown())
            ScrollTo(index - LinesShown() + 1);
    }
    if (index == selected) return;
    selected = index;
    InvalidateLines();
    PostCommand(cmListSelected, this);
}

int32_t TListBox::ItemAt(const TPoint& where) {
    TPoint o;
    MakeGlobal(bounds.a, o);
    const int32_t x = where.x - o.x, y = where.y - o.y - ListFrame;
    const int32_t right = RectWidth(bounds) - (lift ? LiftThickness : 0) - ListFrame;
    if (x < ListFrame || x >= right || y < 0 || y >= LinesShown() * LineHeight()) return -1;
    const int32_t index = top + y / LineHeight();
    return index < count ? index : -1;
}

int16_t TListBox::HandleEvent(TEvent& event) {
    if (TZone::HandleEvent(event)) return 1;
    switch (event.type) {
    case evCommand:
        if (event.command != cmLiftMovedV || event.object != static_cast<void*>(this) || !lift) return 0;
        {
            int16_t first = 0, last = 0;
            lift->GetWindow(first, last);
            // With a scale of 4 and top at 5 the lift stands at 1; taking that notice at its word
            // would move top to 4.
            const int32_t scale = LiftScale();
            // The lift telling back where the list put it: a scaled lift would round the list's place.
            if (first == top / scale) return 1;
            // A step of a scaled lift stands for several items: the last step reaches the last page.
            const int32_t units = (count + scale - 1) / scale;
            if (first + (last - first + 1) >= units)
                ScrollTo(count);
            else
                ScrollTo(int32_t(first) * scale);
        }
        return 1;
    case evWheel:
        if (!GetState(sfMouseIn) || event.byteArg != whVertical || count <= LinesShown()) return 0;
        ScrollTo(top + event.longArg * ListWheelLines);
        return 1;
    case evLeftDown:
    case evDoubleClick: {
        if (!GetState(sfMouseIn)) return 0;
        const int32_t index = ItemAt(event.where);
        // Comes before the item test, so a click on the blank part also gives the list the focus.
        if (!GetState(sfSelected)) Select();
        if (index < 0) return 1;
        SetSelected(index);
        // Posted after SetSelected, so a handler that reads Selected() finds the item under the
        // pointer.
        if (event.type == evDoubleClick) PostCommand(cmListChosen, this);
        return 1;
    }
    default:
        return 0;
    }
}

int16_t TListBox::HandleKey(uint16_t key, uint16_t shift) {
    if (TZone::HandleKey(key, shift)) return 1;
    // This is 9 with 10 lines on show: from the first of them PgDn goes to the last, not past it.
    const int32_t page = std::max<int32_t>(1, LinesShown() - 1);
    switch (key) {
    case kbUp: SetSelected(selected < 0 ? 0 : std::max<int32_t>(0, selected - 1)); return 1;
    case kbDown: SetSelected(selected + 1); return 1;
    case kbPgUp: SetSelected(selected < 0 ? 0 : std::max<int32_t>(0, selected - page)); return 1;
    case kbPgDn: SetSelected(selected + page); return 1;
    case kbHome: SetSelected(count ? 0 : -1); return 1;
    case kbEnd: SetSelected(count - 1); return 1;
    case kbEnter:
        if (selected < 0) return 0;
        PostCommand(cmListChosen, this);
        return 1;
    default: break;
    }
    // A letter or a digit: the next item that starts with it, either case, from the one after the selection.
    if (key == 0 || key >= 0x100 || !std::isalnum(key) || count == 0) return 0;
    const int wanted = std::tolower(key);
    // Goes round once: with 5 items and 3 selected it tries 4, 0, 1, 2 and last 3 itself; with
    // none selected it starts at 0. The key counts as taken even when nothing matches.
    for (int32_t n = 1; n <= count; ++n) {
        const int32_t i = (selected + n) % count;
        if (std::tolower(static_cast<unsigned char>(items[i][0])) == wanted) {
            SetSelected(i);
            return 1;
        }
    }
    return 1;
}

void TListBox::Draw(const TRect& clip) {
    const int16_t w = int16_t(RectWidth(bounds) - (lift ? LiftThickness : 0)), h = int16_t(RectHeight(bounds));
    if (w <= 2 * ListFrame || h <= 2 * ListFrame) return;
    SetColour(lcDarkGrey);
    HLine(0, 0, int16_t(w - 1));
    VLine(0, 1, int16_t(h - 1));
    SetColour(lcLightGrey);
    HLine(1, int16_t(h - 1), int16_t(w - 1));
    VLine(int16_t(w - 1), 1, int16_t(h - 2));
    SetColour(lcBlack);
    HLine(1, 1, int16_t(w - 2));
    VLine(1, 2, int16_t(h - 2));
    SetColour(lcWhite);
    FilledBox(ListFrame, ListFrame, int16_t(w - 2), int16_t(h - 2));
    if (!SystemFont) return;
    // Only the lines that cross the clip rectangle are drawn, whatever the count.
    const int32_t lh = LineHeight();
    const int32_t shown = LinesShown();
    const int32_t from = std::max<int32_t>(0, (clip.a.y - ListFrame) / lh);
    const int32_t to = std::min<int32_t>(shown - 1, (clip.b.y - ListFrame) / lh);
    char line[ListLineBytes];
    for (int32_t row = from; row <= to; ++row) {
        const int32_t index = top + row;
        if (index >= count) break;
        const int16_t y = int16_t(ListFrame + row * lh);
        const bool chosen = index == selected;
        if (chosen) {
            SetColour(lcBlack);
            FilledBox(ListFrame, y, int16_t(w - 1 - ListFrame), int16_t(y + lh - 1));
        }
        SystemFont->FitText(int16_t(w - 2 * ListFrame - 2), items[index], line, ListLineBytes);
        SetColour(chosen ? lcWhite : lcBlack);
        SystemFont->SetBackgroundIndex(chosen ? lcBlack : lcWhite);
        DrawText(int16_t(ListFrame + 1), y, line, SystemFont);
    }
}

void TListBox::Store(TStream& stream) {
    TZone::Store(stream);
    const uint8_t bytes[4] = {uint8_t(count), uint8_t(count >> 8), uint8_t(count >> 16), uint8_t(count >> 24)};
    stream.Write(bytes, 4);
    for (int32_t i = 0; i < count; ++i) WriteString(stream, items[i]);
}

void TListBox::Load(TStream& stream) {
    TZone::Load(stream);
    Clear();
    // A list made by Build has no lift of its own, so the loaded one has to be found among the
    // children and given its target again.
    for (TAtom* child = firstChild; child; child = child->next)
        if (TLift* l = AtomCast<TLift>(child)) lift = l;
    if (TLift* l = lift) l->SetTarget(this);
    uint8_t bytes[4] = {0, 0, 0, 0};
    stream.Read(bytes, 4);
    if (ErrorCode) return;
    const int32_t stored = int32_t(uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
                                   uint32_t(bytes[3]) << 24);
    // Checked before the loop, so a damaged count cannot make it run on; one with the top bit set
    // comes out negative.
    if (stored < 0 || stored > MaxLoadObjects) {
        ErrorCode = errBadObjectStream;
        return;
    }
    for (int32_t i = 0; i < stored && !ErrorCode; ++i) {
        char* text = nullptr;
        ReadString(stream, text);
        if (ErrorCode) {
            std::free(text);
            break;
        }
        AddItem(text ? text : "");
        std::free(text);
    }
    selected = -1;
    top = 0;
    UpdateLift();
}

int32_t TListBox::DataSize() { return 4; }

void TListBox::SetData(const void* record) {
    const uint8_t* b = static_cast<const uint8_t*>(record);
    // SetSelected holds the index to the items present, so the list has to be filled first: on an
    // empty one each record gives -1.
    SetSelected(int32_t(uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24));
}

void TListBox::GetData(void* record) {
    uint8_t* b = static_cast<uint8_t*>(record);
    // -1 goes out as four bytes of 0xFF, which SetData reads back as -1.
    const uint32_t v = uint32_t(selected);
    for (int i = 0; i < 4; ++i) b[i] = uint8_t(v >> (8 * i));
}

}  // namespace kavro
