/*
 * Routes events through a tree of objects, keeps one sibling selected and moves data records in
 * and out of the children. An event is live while its type is nonzero: Dispatch recurses through
 * OfferToChildren, and the object that consumes the event zeroes the type, which stops the
 * callers' loops on the way back. Selection changes are announced through the same Dispatch, while
 * posted commands climb the parents through PutEvent.
 */
#include "core/object.h"

#include <cstdint>
#include <cstdio>
#include <new>

#include "core/errors.h"
#include "core/stream.h"

namespace kavro {

KAVRO_CLASS(TObject);

TObject *AsObject(TAtom *atom) { return AtomCast<TObject>(atom); }

namespace {

char recordMessage[ErrorMessageSize] = "";

int16_t RecordErrorMessages(char *buffer) {
    if (ErrorCode != errRecordSize) return 0;
    std::snprintf(buffer, ErrorMessageSize, "%s", recordMessage);
    return 1;
}

}  // namespace

bool CheckRecordSize(TObject *object, size_t size) {
    // A null object fails quietly: no error code is set and the hook is not called.
    if (!object) return false;
    const int32_t expected = object->DataSize();
    // The sign is tested before the cast, since -1 as a size_t would be the largest possible size.
    // A negative DataSize therefore matches no record.
    if (expected >= 0 && size_t(expected) == size) return true;
    std::snprintf(recordMessage, sizeof recordMessage, "Record of %zu bytes given to a %s whose DataSize is %ld",
                  size, object->className ? object->className : "object", long(expected));
    // ErrorInit empties the handler table, so the table itself says whether the handler is still there.
    bool known = false;
    for (int16_t i = 0; i < ErrorHandlerCount; i++) known = known || ErrorHandlers[i] == RecordErrorMessages;
    // The handler must be in the table and the message formatted before the hook runs, because the
    // hook may ask for the text.
    if (!known) AddErrorHandler(RecordErrorMessages);
    ErrorCode = errRecordSize;
    if (FatalErrorHook) FatalErrorHook();
    return false;
}

TObject::TObject() : endState(0), state(0), options(0) {}

TObject::~TObject() { CleanUp(); }

TAtom *TObject::Build() { return new (std::nothrow) TObject; }

void TObject::Add(TAtom *child) {
    if (!CanLink(child, "Add")) return;
    TAtom::Add(child);
    // Inserted runs first, so the child can prepare itself before it hears cmSelected. Adding
    // selectable A and then B leaves B selected, as B's Select deselects A.
    if (TObject *o = AsObject(child)) {
        o->Inserted();
        o->Select();
    }
}

void TObject::Store(TStream &stream) {
    TAtom::Store(stream);
    WriteInt(stream, state);
    WriteInt(stream, options);
}

void TObject::Load(TStream &stream) {
    TAtom::Load(stream);
    ReadInt(stream, state);
    ReadInt(stream, options);
    // A stored 0x000A comes back as 0x0008. With the bit left set, Select would return early and
    // cmSelected would not be sent.
    ClearState(sfSelected);
}

void TObject::Inserted() {}

int16_t TObject::HandleEvent(TEvent &event) {
    if (event.type == evKeyDown) return HandleKey(event.key, event.shift);
    return 0;
}

// The neighbour is taken before each child hears the event, so that a child that moves itself in the list
// (a window brought to the front) or destroys itself does not derail the walk. Once the event is consumed
// nothing of this object is read again: the handler may have destroyed it.
void TObject::OfferToChildren(TEvent &event) {
    if (!firstChild) return;
    bool backwards = (event.route & 1) != 0;
    // The kavro:: prefix is needed because the member LastSibling, which takes no argument, hides
    // the free function.
    TAtom *start = backwards ? kavro::LastSibling(firstChild) : firstChild;
    int passes = (event.type & evKeyboard) ? 2 : 1;
    for (int pass = 0; pass < passes && event.type != 0; pass++) {
        for (TAtom *a = start; a && event.type != 0;) {
            TAtom *following = backwards ? a->previous : a->next;
            if (TObject *child = AsObject(a)) {
                if (passes == 1) {
                    child->Dispatch(event);
                } else if (pass == 0) {
                    if (child->IsFocused()) child->Dispatch(event);
                } else if (child->HasOption(ofUnfocusedKeys) && !child->IsFocused()) {
                    // The focused child is left out here because it had its turn in the first
                    // pass.
                    child->Dispatch(event);
                }
            }
            a = following;
        }
        // The first pass may have moved or destroyed the atom at start, so the end of the list is
        // looked up again. The event's type is tested before firstChild, which must not be read
        // once the event is consumed.
        if (pass == 0 && passes == 2 && event.type != 0 && firstChild) start = backwards ? kavro::LastSibling(firstChild) : firstChild;
    }
}

void TObject::Dispatch(TEvent &event) {
    OfferToChildren(event);
    if (event.type != 0) {
        // Copied before the handler runs, so it holds the event as it arrived.
        lastEvent = event;
        if (HandleEvent(event)) {
            event.type = 0;
            // Replaces any object pointer the event carried with the consumer's address; no member
            // is read after the handler.
            event.object = this;
        }
    }
}

void TObject::GetEvent(TEvent &event) {
    if (TObject *p = Parent()) {
        p->GetEvent(event);
    } else {
        event.type = 0;
    }
}

void TObject::PutEvent(TEvent &event) {
    if (TObject *p = Parent()) p->PutEvent(event);
}

int16_t TObject::HandleKey(uint16_t key, uint16_t) {
    // Keys also reach unselected objects through ofUnfocusedKeys; without this test, Tab would
    // move the selection from the wrong sibling.
    if (!GetState(sfSelected)) return 0;
    if (key == kbTab) {
        SelectNextSibling(true);
        return 1;
    }
    if (key == kbShiftTab) {
        SelectNextSibling(false);
        return 1;
    }
    return 0;
}

// Walks the sibling list with wrap-around; when no sibling and not this object qualifies, one full
// round ends the walk without selecting anything.
void TObject::SelectNextSibling(bool forward) {
    // With siblings A, B (disabled) and C, going forward from A skips B and selects C; from C it
    // wraps to A.
    TAtom *a = this;
    do {
        if (forward) {
            a = a->next ? a->next : kavro::FirstSibling(a);
        } else {
            a = a->previous ? a->previous : kavro::LastSibling(a);
        }
        TObject *o = AsObject(a);
        if (o && o->HasOption(ofSelectable) && !o->GetState(sfDisabled)) {
            o->Select();
            return;
        }
    } while (a != this);
}

void TObject::Select() {
    if (!HasOption(ofSelectable) || GetState(sfSelected)) return;
    // This object's own bit is still clear, so its Deselect does nothing during the walk.
    for (TAtom *a = kavro::FirstSibling(this); a;) {
        TAtom *following = a->next;
        if (TObject *o = AsObject(a)) o->Deselect();
        a = following;
    }
    SetState(sfSelected);
    TEvent event;
    event.type = evCommand;
    event.command = cmSelected;
    // Sent last, with the bit already set, so a handler of cmSelected sees the object as selected.
    Dispatch(event);
}

void TObject::Deselect() {
    if (!HasOption(ofSelectable) || !GetState(sfSelected)) return;
    TEvent event;
    event.type = evCommand;
    event.command = cmDeselected;
    Dispatch(event);
    // Cleared only after the dispatch, so the object still counts as selected while it hears
    // cmDeselected.
    ClearState(sfSelected);
}

int16_t TObject::IsFocused() {
    if (!GetState(sfSelected)) return 0;
    // A selected button in an unselected window answers 0, because every ancestor must be selected
    // too.
    if (TObject *p = Parent()) return p->IsFocused();
    return 1;
}

// Children of sizes 2, 0 and 10 read at offsets 0, 2 and 2. No padding is skipped, so the record's
// layout must have none between parts, and atoms that are not TObjects take no space.
void TObject::SetData(const void *record) {
    const uint8_t *at = static_cast<const uint8_t *>(record);
    for (TAtom *a = firstChild; a; a = a->next) {
        if (TObject *o = AsObject(a)) {
            o->SetData(at);
            at += o->DataSize();
        }
    }
}

void TObject::GetData(void *record) {
    uint8_t *at = static_cast<uint8_t *>(record);
    for (TAtom *a = firstChild; a; a = a->next) {
        if (TObject *o = AsObject(a)) {
            o->GetData(at);
            // The step must equal the one SetData takes, so a class with data of its own has to
            // keep SetData, GetData and DataSize in agreement.
            at += o->DataSize();
        }
    }
}

int32_t TObject::DataSize() {
    int32_t size = 0;
    for (TAtom *a = firstChild; a; a = a->next) {
        if (TObject *o = AsObject(a)) size += o->DataSize();
    }
    return size;
}

TObject *TObject::FirstChild() const { return AsObject(firstChild); }
// Null can also mean that the next atom is not a TObject, so it does not prove the end of the
// list.
TObject *TObject::Next() const { return AsObject(next); }
TObject *TObject::Previous() const { return AsObject(previous); }
TObject *TObject::Parent() const { return AsObject(parent); }
TObject *TObject::FirstSibling() const { return AsObject(kavro::FirstSibling(const_cast<TObject *>(this))); }
TObject *TObject::LastSibling() const { return AsObject(kavro::LastSibling(const_cast<TObject *>(this))); }

static TEvent CommandEvent(int32_t command) {
    TEvent event;
    event.type = evCommand;
    event.command = command;
    return event;
}

void TObject::PostCommand(int32_t command) {
    TEvent event = CommandEvent(command);
    // The event is a local passed by reference; a PutEvent that queues it must keep a copy, not
    // its address.
    PutEvent(event);
}

void TObject::PostCommandByte(int32_t command, uint8_t value) {
    TEvent event = CommandEvent(command);
    event.byteArg = value;
    PutEvent(event);
}

void TObject::PostCommandWord(int32_t command, uint16_t value) {
    TEvent event = CommandEvent(command);
    event.wordArg = value;
    PutEvent(event);
}

void TObject::PostCommandLong(int32_t command, int32_t value) {
    TEvent event = CommandEvent(command);
    event.longArg = value;
    PutEvent(event);
}

void TObject::PostCommand(int32_t command, void *object) {
    TEvent event = CommandEvent(command);
    // Only the pointer travels, so the object must outlive the handling of the command.
    event.object = object;
    PutEvent(event);
}

}  // namespace kavro
