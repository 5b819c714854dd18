/// \file
/// The event-handling object: state and option words, routing of events down the tree, selection
/// among siblings with Tab and Shift-Tab, command posting, and data records for dialogs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "core/atom.h"
#include "core/event.h"

namespace kavro {

/// State bits.
///@{
const uint16_t sfMouseIn = 0x0001;      ///< the mouse is over it
const uint16_t sfSelected = 0x0002;     ///< the selected one of its siblings (the focus, when its parents are)
const uint16_t sfPressed = 0x0004;      ///< held down by the mouse (a button, a lift's thumb)
const uint16_t sfVisible = 0x0008;      ///< shown; a zone without it is neither drawn nor hit
const uint16_t sfDisabled = 0x0010;     ///< takes no input and is drawn engraved
const uint16_t sfHighlighted = 0x0080;  ///< the highlighted entry of a menu
///@}

/// Option bits.
///@{
const uint16_t ofSelectable = 0x0002;     ///< may be selected, and so take the focus (Tab stops at it)
const uint16_t ofUnfocusedKeys = 0x0008;  ///< hears keys while not focused, after the focused sibling (hot keys)
const uint16_t gfGrowLeft = 0x0010;       ///< its left edge moves with its parent's right edge
const uint16_t gfGrowTop = 0x0020;        ///< its top edge moves with its parent's bottom edge
const uint16_t gfGrowRight = 0x0040;      ///< its right edge moves with its parent's right edge
const uint16_t gfGrowBottom = 0x0080;     ///< its bottom edge moves with its parent's bottom edge
const uint16_t gfGrowAll = gfGrowLeft | gfGrowTop | gfGrowRight | gfGrowBottom;  ///< all four edges move
const uint16_t ofSeparator = 0x1000;      ///< a menu entry that is a separator line
const uint16_t ofMenuBar = 0x2000;        ///< the menu is the application's menu bar
const uint16_t ofFramed = 0x4000;         ///< an edit line drawn with its sunken frame
///@}

/// An atom that handles events: the base of everything that takes input or commands.
/// Events travel down the tree: Dispatch offers an event to the children first and then to the object's own
/// HandleEvent, and a handler that returns nonzero consumes it. Of the siblings that may be selected
/// (ofSelectable), one at a time is selected, and the focus is the chain of selected objects from the root
/// down (IsFocused). A key goes first to the focused child, then to the children that take keys unfocused
/// (ofUnfocusedKeys), then to the object's own HandleEvent; Tab and Shift+Tab move the selection among the
/// siblings. Commands go up: PostCommand hands an evCommand to the parent, up to the shell's queue, from where
/// it is dispatched down the tree again. The state word (sf... bits) and option word (of... and gf... bits) say
/// what the object is and does; SetData, GetData and DataSize carry a dialog's data record.
class TObject : public TAtom {
public:
    int32_t endState;  ///< result of a modal run
    uint16_t state;    ///< the sf... bits: what the object is now (selected, visible, disabled...)
    uint16_t options;  ///< the of... and gf... bits: what the object does (selectable, grows with its parent...)
    TEvent lastEvent;  ///< copy of the last event this object handled itself

    KAVRO_CLASS_MEMBERS(TObject);

    TObject();  ///< the default form, which the class register and the loader build
    ~TObject() override;  ///< destroys the object with its children and what it owns
    TAtom *Build() override;
    /// TAtom's Add, then the child's Inserted and Select (when the child is a TObject).
    void Add(TAtom *child) override;
    /// TAtom's Store, then state and options.
    void Store(TStream &stream) override;
    /// TAtom's Load, then state and options; sfSelected comes back clear.
    void Load(TStream &stream) override;

    /// Called on a child right after its parent's Add.
    virtual void Inserted();
    /// The object's own handling; nonzero consumes the event. TObject: evKeyDown goes to HandleKey.
    virtual int16_t HandleEvent(TEvent &event);
    /// Offers the event to the children, then, if still live, to HandleEvent.
    virtual void Dispatch(TEvent &event);
    /// Asks the parent; without a parent the event's type becomes 0.
    virtual void GetEvent(TEvent &event);
    /// Hands the event to the parent; without a parent it is dropped.
    virtual void PutEvent(TEvent &event);
    /// Tab and Shift-Tab move the selection among the siblings while this object is selected.
    virtual int16_t HandleKey(uint16_t key, uint16_t shift);
    /// Makes a selectable object the selected one of its siblings: the others are deselected, and it hears
    /// cmSelected.
    virtual void Select();
    virtual void Deselect();  ///< a selected object hears cmDeselected and is no longer selected
    /// 0 when not selected, else the parent's answer; a selected object without a parent answers 1.
    virtual int16_t IsFocused();
    /// The record is the concatenation of the children's records in child order.
    ///@{
    virtual void SetData(const void *record);
    virtual void GetData(void *record);
    virtual int32_t DataSize();
    ///@}

    uint16_t GetState(uint16_t mask) const { return uint16_t(state & mask); }  ///< the state's bits of the mask
    void SetState(uint16_t mask) { state = uint16_t(state | mask); }           ///< sets the mask's state bits
    void ClearState(uint16_t mask) { state = uint16_t(state & ~mask); }        ///< clears the mask's state bits
    int16_t HasOption(uint16_t mask) const { return (options & mask) != 0 ? 1 : 0; }  ///< 1: any of the mask's options

    /// The tree links as objects (null where the linked atom is not a TObject).
    ///@{
    TObject *FirstChild() const;
    TObject *Next() const;
    TObject *Previous() const;
    TObject *Parent() const;
    TObject *FirstSibling() const;
    TObject *LastSibling() const;
    ///@}

    /// Posts an evCommand through PutEvent, up to the shell's queue.
    ///@{
    void PostCommand(int32_t command);
    void PostCommandByte(int32_t command, uint8_t value);
    void PostCommandWord(int32_t command, uint16_t value);
    void PostCommandLong(int32_t command, int32_t value);
    void PostCommand(int32_t command, void *object);
    ///@}

protected:
    /// Step one of Dispatch on its own: windows and menus raise themselves between it and their own handling.
    void OfferToChildren(TEvent &event);

private:
    void SelectNextSibling(bool forward);
};

/// The atom as a TObject, or null when it is none.
TObject *AsObject(TAtom *atom);

/// Whether a record of size bytes is the object's record: a typed record (TZone's SetRecord and GetRecord,
/// TApp's ExecView) must be exactly DataSize bytes, or the object would read and write past it. A mismatch
/// is a programming error: the fatal-error hook reports errRecordSize with the object's class, its DataSize
/// and the record's size; a hook that returns leaves false and nothing touched.
bool CheckRecordSize(TObject *object, size_t size);

/// The typed record forms take the record itself (a struct, an array of bytes) and count sizeof it; a
/// pointer goes to the untyped forms instead. The record is plain bytes, as the gadgets read and write it.
///@{
template <class Record>
using EnableIfRecord = std::enable_if_t<!std::is_pointer<Record>::value>;
template <class Record>
constexpr bool IsPlainRecord = std::is_trivially_copyable<Record>::value && !std::is_const<Record>::value;
///@}

}  // namespace kavro
