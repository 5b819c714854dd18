#include "core/atom.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "core/basic.h"
#include "core/errors.h"
#include "core/stream.h"
#include "core/trace.h"

namespace kavro {

KAVRO_CLASS(TAtom);

namespace {
// The blocks operator new handed out whose atom is not built yet: seldom more than one or two (a new atom
// may be an argument of another's constructor, whose block is taken first). A plain array, so that making an
// atom costs a store and a compare: atoms are made by the thousand (every region's rectangles); blocks past
// it, deeper than any program nests, wait in a list that is never destroyed, as the links.
struct TNewBlock {
    const char *begin;
    std::size_t size;
};
constexpr int kNewBlocksHeld = 32;
TNewBlock newBlocks[kNewBlocksHeld];
int newBlockCount = 0;
std::vector<TNewBlock> *moreNewBlocks = nullptr;  // the newest, once the array is full

// Past the array, and the search of every block: not inlined, so that the usual cases stay small.
__attribute__((noinline)) void TakeMore(const TNewBlock &taken) {
    if (!moreNewBlocks) moreNewBlocks = new std::vector<TNewBlock>();
    moreNewBlocks->push_back(taken);
}

__attribute__((noinline)) bool SearchNewBlocks(const char *at, bool exact) {
    auto holds = [&](const TNewBlock &b) { return exact ? at == b.begin : (at >= b.begin && at < b.begin + b.size); };
    if (moreNewBlocks) {
        for (size_t i = moreNewBlocks->size(); i-- > 0;) {
            if (holds((*moreNewBlocks)[i])) {
                moreNewBlocks->erase(moreNewBlocks->begin() + std::ptrdiff_t(i));
                return true;
            }
        }
    }
    for (int i = newBlockCount; i-- > 0;) {
        if (holds(newBlocks[i])) {
            for (int k = i; k + 1 < newBlockCount; k++) newBlocks[k] = newBlocks[k + 1];
            newBlockCount--;
            return true;
        }
    }
    return false;
}

inline void *Taken(void *block, std::size_t size) {
    if (!block) return block;
    const TNewBlock taken{static_cast<const char *>(block), size};
    if (newBlockCount < kNewBlocksHeld)
        newBlocks[newBlockCount++] = taken;
    else
        TakeMore(taken);
    return block;
}

// Whether the atom starts inside a block still waiting for its atom; the block waits no more. Only the
// whole object's TAtom part takes it: a member atom is built after its owner's TAtom part has.
inline bool TakeNewBlock(const void *atom, bool exact) {
    const char *at = static_cast<const char *>(atom);
    // The usual case first: the newest block, taken by the atom at its start (the atom part is at the start
    // of every toolkit object) or given back by delete at once.
    if (!moreNewBlocks) {
        if (newBlockCount == 0) return false;
        if (newBlocks[newBlockCount - 1].begin == at) {
            newBlockCount--;
            return true;
        }
    }
    return SearchNewBlocks(at, exact);
}
}  // namespace

// From malloc, and not inlined: the compiler would take the class's new and free for a mismatched pair.
__attribute__((noinline)) void *TAtom::operator new(std::size_t size, const std::nothrow_t &) noexcept {
    return Taken(std::malloc(size ? size : 1), size);
}

__attribute__((noinline)) void *TAtom::operator new(std::size_t size) {
    void *block = std::malloc(size ? size : 1);
    if (!block) throw std::bad_alloc();
    return Taken(block, size);
}

// A constructor that throws gives its block back before its atom took it.
__attribute__((noinline)) void TAtom::operator delete(void *block) noexcept {
    if (!block) return;
    TakeNewBlock(block, true);
    std::free(block);
}

__attribute__((noinline)) void TAtom::operator delete(void *block, const std::nothrow_t &) noexcept {
    TAtom::operator delete(block);
}

TAtom::TAtom()
    : next(nullptr), previous(nullptr), firstChild(nullptr), parent(nullptr), done(0),
      madeWithNew_(TakeNewBlock(this, false)) {}

static const char *NameOf(const TAtom *atom) { return atom->className ? atom->className : "atom"; }

namespace {
// Each linked atom with the links that point to it. Never destroyed: links in objects that outlive the
// program's static objects must still find it.
// Made by the first link, so that an atom destroyed while none was ever made asks no more than a pointer.
std::unordered_multimap<TAtom *, TAtomLink *> *linkTable = nullptr;
std::unordered_multimap<TAtom *, TAtomLink *> &Links() {
    if (!linkTable) linkTable = new std::unordered_multimap<TAtom *, TAtomLink *>();
    return *linkTable;
}
}  // namespace

TAtom::~TAtom() { CleanUp(); }

void TAtom::CleanUp() {
    if (done) return;
    if (linkTable && !linkTable->empty()) ClearLinksTo(this);
    Remove();
    while (firstChild) {
        TAtom *child = firstChild;
        TAtom *after = child->next;
        if (!child->MadeWithNew()) {
            // Its storage is not the heap's (the stack, a static, a member): delete would corrupt memory.
            MisuseError("A %s not made with new would be destroyed with its %s", NameOf(child), NameOf(this));
            child->Remove();
            if (firstChild == child) firstChild = after;
            continue;
        }
        uintptr_t gone = reinterpret_cast<uintptr_t>(child);
        delete child;
        // A child whose Remove failed to unlink it would otherwise be deleted again, forever.
        if (reinterpret_cast<uintptr_t>(firstChild) == gone) {
            firstChild = after;
            if (after) after->previous = nullptr;
        }
    }
    done = 1;
}

// The nothrow form gives null when memory runs out, which LoadObject turns into errOutOfMemory. A
// subclass that does not override this would be rebuilt from a stream as a plain TAtom.
TAtom *TAtom::Build() { return new (std::nothrow) TAtom; }

void TAtom::Remove() {
    // The parent's head pointer moves only when this atom is the head. It must happen before next
    // is cleared below, or the remaining siblings would be lost to the parent.
    if (parent && parent->firstChild == this) parent->firstChild = next;
    if (next) next->previous = previous;
    if (previous) previous->next = next;
    parent = nullptr;
    previous = nullptr;
    next = nullptr;
}

bool TAtom::CanLink(TAtom *child, const char *call) {
    if (!child) return false;
    if (child->parent) {
        Trace("%s::%s refused: the %s is a child of a %s already\n", NameOf(this), call, NameOf(child),
              NameOf(child->parent));
        return false;
    }
    for (TAtom *above = this; above; above = above->parent) {
        if (above == child) {
            Trace("%s::%s refused: the %s would be inside itself\n", NameOf(this), call, NameOf(child));
            return false;
        }
    }
    return true;
}

void TAtom::Insert(TAtom *child) {
    if (!CanLink(child, "Insert")) return;
    child->parent = this;
    if (firstChild) {
        TAtom *head = FirstSibling(firstChild);
        head->previous = child;
        child->next = head;
    }
    firstChild = child;
}

void TAtom::Add(TAtom *child) {
    if (!CanLink(child, "Add")) return;
    child->parent = this;
    if (!firstChild) {
        firstChild = child;
    } else {
        TAtom *tail = LastSibling(firstChild);
        tail->next = child;
        child->previous = tail;
    }
}

// Low byte first whatever the byte order of the machine: 0x012C is written as 2C 01.
static void WriteU16(TStream &stream, uint16_t v) {
    uint8_t b[2] = {uint8_t(v & 0xFF), uint8_t(v >> 8)};
    stream.Write(b, 2);
}

static void WriteI32(TStream &stream, int32_t value) {
    // Shifting is done on the unsigned form, so negative values have a defined byte pattern: -2 is
    // written as FE FF FF FF.
    uint32_t v = uint32_t(value);
    uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    stream.Write(b, 4);
}

// False when an error is pending before or after the read.
static bool ReadBytes(TStream &stream, uint8_t *b, uint16_t n) {
    if (ErrorCode != 0) return false;
    std::memset(b, 0, n);
    stream.Read(b, n);
    return ErrorCode == 0;
}

static bool ReadU16(TStream &stream, uint16_t &v) {
    uint8_t b[2];
    if (!ReadBytes(stream, b, 2)) return false;
    v = uint16_t(b[0] | (b[1] << 8));
    return true;
}

static bool ReadI32(TStream &stream, int32_t &v) {
    uint8_t b[4];
    if (!ReadBytes(stream, b, 4)) return false;
    v = int32_t(uint32_t(b[0]) | (uint32_t(b[1]) << 8) | (uint32_t(b[2]) << 16) | (uint32_t(b[3]) << 24));
    return true;
}

// The count goes ahead of the children because Load has no end mark to look for. A plain TAtom
// with two plain childless children takes 6 + 6 + 6 = 18 bytes.
void TAtom::Store(TStream &stream) {
    WriteU16(stream, classId);
    int32_t count = 0;
    for (TAtom *c = firstChild; c; c = c->next) count++;
    WriteI32(stream, count);
    for (TAtom *c = firstChild; c; c = c->next) c->Store(stream);
}

// Guards of one load: nesting depth and objects built, reset when the outermost LoadObject returns.
static int32_t LoadDepth = 0;
static int32_t LoadObjectsBuilt = 0;

// The class id has already been consumed by LoadObject, so reading starts at the child count.
void TAtom::Load(TStream &stream) {
    int32_t count = 0;
    if (!ReadI32(stream, count)) return;
    // Comparing with what is left of the allowance avoids an overflowing sum. The outermost object
    // is already counted when its Load runs, so it may claim at most 999999 children.
    if (count < 0 || count > MaxLoadObjects - LoadObjectsBuilt) {
        ErrorCode = errBadObjectStream;
        return;
    }
    for (int32_t i = 0; i < count; i++) {
        TAtom *child = LoadObject(stream);
        if (!child) return;  // the error is pending; the caller frees this object with its children so far
        Add(child);
        if (ErrorCode != 0) return;
    }
}

// ---- Links not owned ----


void TAtomLink::Set(TAtom *atom, void *typed) {
    if (atom_) {
        auto range = Links().equal_range(atom_);
        for (auto it = range.first; it != range.second; ++it) {
            if (it->second == this) {
                Links().erase(it);
                break;
            }
        }
    }
    atom_ = atom;
    typed_ = atom ? typed : nullptr;
    if (atom_) Links().emplace(atom_, this);
}

void ClearLinksTo(TAtom *gone) {
    if (!linkTable || linkTable->empty()) return;
    auto &links = *linkTable;
    auto range = links.equal_range(gone);
    for (auto it = range.first; it != range.second; ++it) {
        it->second->atom_ = nullptr;
        it->second->typed_ = nullptr;
    }
    links.erase(range.first, range.second);
}

TAtom *FirstSibling(TAtom *atom) {
    if (!atom) return nullptr;
    while (atom->previous) atom = atom->previous;
    return atom;
}

TAtom *LastSibling(TAtom *atom) {
    if (!atom) return nullptr;
    while (atom->next) atom = atom->next;
    return atom;
}

// ---- Class register ----

TAtom **RegisterTable = nullptr;
int16_t RegisterCount = 0;
int16_t RegisterCapacity = 0;
TStream *RegisterLog = nullptr;

static const int16_t RegisterStep = 10;

// Returns 0 for a code that is not the register's own. The buffer must hold ErrorMessageSize
// bytes.
int16_t RegisterErrorMessages(char *buffer) {
    const char *text = nullptr;
    switch (ErrorCode) {
        case errUnknownClass: text = "Unknown class id in an object stream"; break;
        case errBadObjectStream: text = "Corrupt object stream"; break;
        default: return 0;
    }
    std::snprintf(buffer, ErrorMessageSize, "%s", text);
    return 1;
}

static void FreePrototypes() {
    if (!RegisterTable) return;
    // Runs over the capacity, not the count, because ids may have gaps; deleting a null entry does
    // nothing. Callers must therefore change RegisterCapacity only after this call.
    for (int16_t i = 0; i < RegisterCapacity; i++) delete RegisterTable[i];
    std::free(RegisterTable);
    RegisterTable = nullptr;
}

// ErrorInit empties the handler table, so the table itself says whether the handler is still there.
static bool HandlerRegistered(TErrorHandler handler) {
    for (int16_t i = 0; i < ErrorHandlerCount; i++) {
        if (ErrorHandlers[i] == handler) return true;
    }
    return false;
}

void RegisterOpen() {
    // Opening the register again must not add the same handler a second time.
    if (!HandlerRegistered(RegisterErrorMessages)) AddErrorHandler(RegisterErrorMessages);
    FreePrototypes();
    delete RegisterLog;
    RegisterLog = nullptr;
    RegisterCapacity = RegisterStep;
    RegisterCount = 0;
    RegisterTable = static_cast<TAtom **>(std::calloc(size_t(RegisterCapacity), sizeof(TAtom *)));
    if (!RegisterTable) {
        RegisterCapacity = 0;
        ErrorCode = errOutOfMemory;
    }
    char name[PathSize + 16];
    BuildPath(name, PathSize, KavroPath ? KavroPath : ".", "register.log");
    // The register works without its log. A log that cannot be created is said once and dropped: its
    // error must not stay pending, or the set-up read that follows would take it for its own and
    // overwrite a good kavro.cfg with the defaults.
    const int16_t pending = ErrorCode;
    ErrorCode = 0;
    RegisterLog = new TStream(name, smWrite);
    RegisterLog->WriteLine("KAVRO Object Register");
    RegisterLog->WriteLine("");
    if (ErrorCode != 0) {
        char message[ErrorMessageSize];
        // The message is fetched while ErrorCode still holds the log's error, and the log is
        // deleted only after the trace has asked it for its problem.
        GetErrorMessage(message);
        Trace("  REGISTER...  Cannot create %s: %s (%d)\n", name,
              RegisterLog->notRegularFile ? RegisterLog->OpenProblem() : message, int(ErrorCode));
        delete RegisterLog;
        RegisterLog = nullptr;
    }
    // Brings back an error from before the log was tried, such as errOutOfMemory from the table's
    // allocation.
    ErrorCode = pending;
}

// Filled by the classes' static TPrototypeOf objects before main: constant-initialised, so the order of
// static construction across files does not matter.
namespace {
struct TProvided {
    TAtom *(*factory)();
    uint16_t *classIdVar;
    TLayer layer;
};
TProvided Provided[KnownClassCount];
}  // namespace

void ProvidePrototype(int16_t id, TLayer layer, TAtom *(*factory)(), uint16_t &classIdVar) {
    if (id < 0 || id >= KnownClassCount || !factory) return;  // KAVRO_CLASS gives only the table's ids
    Provided[id] = TProvided{factory, &classIdVar, layer};
}

void RegisterModuleClasses(TRegisterModule module) {
    for (int16_t id = 0; id < KnownClassCount; id++) {
        if (!Provided[id].factory || ModuleOfLayer(Provided[id].layer) != module) continue;
        RegisterClass(Provided[id].factory(), *Provided[id].classIdVar);
    }
}

// Null covers an id beyond the table, a gap in it and a closed register alike.
TAtom *RegisteredPrototype(uint16_t id) {
    if (!RegisterTable || id >= uint16_t(RegisterCapacity)) return nullptr;
    return RegisterTable[id];
}

// Makes the table hold index id, growing it by 10 entries at a time; false when memory runs out.
static bool MakeRoomFor(int32_t id) {
    if (id < RegisterCapacity) return true;
    // Computed in 32 bits so that the limit can be tested before narrowing. For id 44 a capacity
    // of 10 grows to 50; the largest capacity reachable in steps of 10 is 32760.
    int32_t capacity = RegisterCapacity;
    while (capacity <= id) capacity += RegisterStep;
    if (capacity > INT16_MAX) return false;
    // Zeroed memory makes the new entries read as free ids. The old table is released only once
    // the new one exists, so a failure leaves the register as it was.
    TAtom **table = static_cast<TAtom **>(std::calloc(size_t(capacity), sizeof(TAtom *)));
    if (!table) return false;
    if (RegisterTable) {
        std::memcpy(table, RegisterTable, sizeof(TAtom *) * size_t(RegisterCapacity));
        std::free(RegisterTable);
    }
    RegisterTable = table;
    RegisterCapacity = int16_t(capacity);
    return true;
}

void RegisterClass(TAtom *prototype, uint16_t &classIdVar) {
    if (!prototype) return;
    int32_t id = KnownClassId(prototype->className);
    if (id < 0) {
        id = FirstOwnClassId;
        while (RegisteredPrototype(uint16_t(id))) id++;
    } else if (TAtom *first = RegisteredPrototype(uint16_t(id))) {
        if (!first->className || !prototype->className || std::strcmp(first->className, prototype->className) != 0) {
            // A class of the program's own took this fixed id: it registered before the module started.
            Trace("  REGISTER...  %s cannot take %04X, which %s holds: start the module before registering "
                  "the program's own classes\n",
                  prototype->className ? prototype->className : "", unsigned(id),
                  first->className ? first->className : "");
            delete prototype;
            return;
        }
        // Registered twice (a module started again): the first prototype stays.
        classIdVar = uint16_t(id);
        if (first != prototype) delete prototype;
        return;
    }
    if (!MakeRoomFor(id)) {
        // The table keeps its old size; the class stays unregistered.
        ErrorCode = errOutOfMemory;
        delete prototype;
        return;
    }
    RegisterTable[id] = prototype;
    classIdVar = uint16_t(id);
    prototype->classId = uint16_t(id);
    RegisterCount++;
    if (RegisterLog) {
        char line[128];
        std::snprintf(line, sizeof line, "%04X - %s", unsigned(id), prototype->className ? prototype->className : "");
        RegisterLog->WriteLine(line);
    }
}

void RegisterClose() {
    delete RegisterLog;
    RegisterLog = nullptr;
    FreePrototypes();
    RegisterCount = 0;
    RegisterCapacity = 0;
}

// ---- Loading ----

namespace {
// Counts nesting by its lifetime, so each early return of LoadObject lowers the depth again. Only
// the outermost scope resets the object count, which the nested loads share.
struct LoadScope {
    bool outermost;
    LoadScope() : outermost(LoadDepth == 0) {
        if (outermost) LoadObjectsBuilt = 0;
        LoadDepth++;
    }
    ~LoadScope() {
        LoadDepth--;
        if (outermost) LoadObjectsBuilt = 0;
    }
};
}  // namespace

bool LoadingObjects() { return LoadDepth > 0; }

TAtom *LoadObject(TStream &stream) {
    if (ErrorCode != 0) return nullptr;
    LoadScope scope;
    // The scope has already counted this call: the outermost object is at depth 1, 256 levels are
    // accepted and the 257th is refused.
    if (LoadDepth > MaxLoadDepth || LoadObjectsBuilt >= MaxLoadObjects) {
        ErrorCode = errBadObjectStream;
        return nullptr;
    }
    uint16_t id = 0;
    if (!ReadU16(stream, id)) {
        if (ErrorCode == errFileRead) ErrorCode = errUnexpectedEof;  // the stream ended inside the tree
        return nullptr;
    }
    TAtom *prototype = RegisteredPrototype(id);
    if (!prototype) {
        ErrorCode = errUnknownClass;
        return nullptr;
    }
    TAtom *object = prototype->Build();
    if (!object) {
        ErrorCode = errOutOfMemory;
        return nullptr;
    }
    // Counted before its Load, so that the child count check there includes this object.
    LoadObjectsBuilt++;
    object->Load(stream);
    if (ErrorCode != 0) {
        if (ErrorCode == errFileRead) ErrorCode = errUnexpectedEof;
        // The object is not yet linked to a parent, and its destructor frees the children added so
        // far.
        delete object;
        return nullptr;
    }
    return object;
}

// ---- Field encodings ----

void WriteInt(TStream &stream, int16_t value) { WriteI32(stream, int32_t(value)); }
// Passing through int16_t gives both overloads the same encoding: 40000 becomes -25536, stored as
// 40 9C FF FF, and the low 16 bits read back as 40000.
void WriteInt(TStream &stream, uint16_t value) { WriteI32(stream, int32_t(int16_t(value))); }

void ReadInt(TStream &stream, int16_t &value) {
    int32_t v;
    if (ReadI32(stream, v)) value = int16_t(uint16_t(uint32_t(v) & 0xFFFF));
}

void ReadInt(TStream &stream, uint16_t &value) {
    int32_t v;
    if (ReadI32(stream, v)) value = uint16_t(uint32_t(v) & 0xFFFF);
}

// Text beyond 65535 bytes is cut. An empty text is stored just like a null one, so ReadString
// gives null for both.
void WriteString(TStream &stream, const char *text) {
    size_t n = text ? std::strlen(text) : 0;
    if (n > 0xFFFF) n = 0xFFFF;  // the length field holds 16 bits
    WriteU16(stream, uint16_t(n));
    if (n) stream.Write(text, uint16_t(n));
}

void ReadString(TStream &stream, char *&text) {
    text = nullptr;
    uint16_t n = 0;
    if (!ReadU16(stream, n) || n == 0) return;
    // Widened before adding the terminator, so a length of 65535 asks for 65536 bytes instead of
    // wrapping to 0.
    char *block = static_cast<char *>(std::malloc(size_t(n) + 1));
    if (!block) {
        ErrorCode = errOutOfMemory;
        return;
    }
    if (!ReadBytes(stream, reinterpret_cast<uint8_t *>(block), n)) {
        std::free(block);
        return;
    }
    block[n] = 0;
    // Handed over only after a complete read; on failure the block is freed and text stays null.
    text = block;
}

}  // namespace kavro
