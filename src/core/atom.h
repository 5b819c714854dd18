/// \file
/// The root of every class: tree links, class identity, subtree destruction, and the object streams
/// through the class register.
#pragma once
#include <cstddef>
#include <cstdint>
#include <new>
#include <type_traits>
#include <typeinfo>

/// Every name of the toolkit. Each installed header brings them to global scope (`using namespace kavro`)
/// unless the program defines KAVRO_NO_GLOBAL_NAMES before its first include.
namespace kavro {

class TStream;

/// Codes of the object loader (answered by the register's message handler).
enum : int16_t {
    errUnknownClass = 119,     ///< "Unknown class id in an object stream"
    errBadObjectStream = 120,  ///< "Corrupt object stream"
};

/// Bounds the loader keeps to, whatever the stream claims: a stored tree deeper or larger than this is
/// refused with errBadObjectStream.
///@{
constexpr int32_t MaxLoadDepth = 256;
constexpr int32_t MaxLoadObjects = 1000000;
///@}

class TAtom;

/// \cond internal
/// Copies T's id and name into the new object, before the body of any of T's constructors runs (T's base
/// classes' constructors have set theirs). It takes no room: each class's stamp is of its own type.
template <class T>
struct TClassStamp {
    explicit TClassStamp(TAtom *self);
};
/// \endcond

/// In the declaration of every class T of the tree, TAtom's first: the class's id and name (defined by the
/// KAVRO_CLASS or KAVRO_OWN_CLASS line of its file), which every object of the class takes when built.
/// It declares `static uint16_t ClassId` (0 until the class is registered) and `static const char *const
/// ClassName` in the class, the two that RegisterClass and the loader use.
#define KAVRO_CLASS_MEMBERS(T)           \
    static uint16_t ClassId;             \
    static const char *const ClassName;  \
    [[no_unique_address]] ::kavro::TClassStamp<T> classStamp{this}

/// The root of every class of the toolkit: a node of the object tree that owns its children.
/// An atom has a parent and a list of children (firstChild, then next along the siblings). A parent owns its
/// children: when it is destroyed, its children are destroyed with it, so a child is made with new and handed
/// to Add or Insert, and the program does not delete it itself. Each class of the tree has a fixed id and name
/// (KAVRO_CLASS_MEMBERS), by which the class register rebuilds stored trees: Store writes the class id and the
/// children, Load and LoadObject read them back.
class TAtom {
public:
    TAtom *next;        ///< next sibling (towards the tail); null for the last child
    TAtom *previous;    ///< previous sibling (towards the head); null for the first child
    TAtom *firstChild;  ///< head of the child list
    TAtom *parent;      ///< the atom whose child list holds this one; null for a root
    int16_t done;       ///< set once the tree clean-up has run
    uint16_t classId;       ///< the class's id in the register (ClassId of the object's class)
    const char *className;  ///< the class's name (ClassName of the object's class)

    KAVRO_CLASS_MEMBERS(TAtom);  ///< ClassId is 0 until registered

    TAtom();  ///< an atom with no parent, no siblings and no children
    /// Every class level that overrides Remove calls CleanUp() in its own destructor, so that the clean-up
    /// runs once, at the most derived level, with that level's Remove in force.
    virtual ~TAtom();
    /// A new default instance of the object's own class.
    virtual TAtom *Build();
    /// Unlinks the atom from its parent and siblings; it keeps its own children.
    virtual void Remove();
    /// Links a child at the head of the child list. A child that has a parent already is refused (see
    /// CanLink): it is never unlinked from its former parent.
    virtual void Insert(TAtom *child);
    /// Links a child at the tail of the child list; refused as Insert is.
    virtual void Add(TAtom *child);
    /// Class id (2 bytes), child count (4 bytes), the children head first; subclasses then append their fields.
    virtual void Store(TStream &stream);
    /// Reads the child count and that many children (through LoadObject), added in stored order.
    virtual void Load(TStream &stream);

    TAtom(const TAtom &) = delete;
    TAtom &operator=(const TAtom &) = delete;

    /// Atoms come from these, so that each knows whether it was made with new: the library destroys the
    /// children of a parent that ends, a dialog ExecView ran and a window its close box closed, and an atom on
    /// the stack, static or inside another object must never reach delete (see MadeWithNew).
    ///@{
    static void *operator new(std::size_t size);
    static void *operator new(std::size_t size, const std::nothrow_t &) noexcept;
    static void operator delete(void *block) noexcept;
    static void operator delete(void *block, const std::nothrow_t &) noexcept;
    ///@}
    /// Whether the atom was made with new (as a whole object, not a part of one), so that delete may end it.
    bool MadeWithNew() const { return madeWithNew_; }

protected:
    /// The once-only tree clean-up: the links to the atom are cleared (TLink), then Remove, then every child
    /// is destroyed, then done = 1.
    void CleanUp();
    /// Whether child may be linked under this atom by call (the name traced): not when it has a parent
    /// already (it would stand in two child lists, and the first parent's end would free it under the
    /// second) nor when it is this atom or one above it (the tree would hold itself). A refusal writes one
    /// trace line and changes nothing; every Add and Insert asks before it changes anything.
    bool CanLink(TAtom *child, const char *call);

private:
    bool madeWithNew_;
};

/// \cond internal
template <class T>
TClassStamp<T>::TClassStamp(TAtom *self) {
    self->classId = T::ClassId;
    self->className = T::ClassName;
}
/// \endcond

/// A link to an atom that the holder does not own (a lift's target, a scroller's lifts, an integer lift's
/// line), or owns as a child that the program may destroy first (a lift's arrows). It reads null once that
/// atom is destroyed, so a holder that outlives it never reaches freed memory; the holder reads it as a plain
/// pointer. A program keeps one to a window its close box may destroy.
class TAtomLink {
public:
    TAtomLink() = default;  ///< a link to no atom
    ~TAtomLink() { Set(nullptr, nullptr); }
    TAtomLink(const TAtomLink &) = delete;
    TAtomLink &operator=(const TAtomLink &) = delete;

protected:
    /// Atom and typed are the same object, seen as an atom and as the holder's type.
    ///@{
    void Set(TAtom *atom, void *typed);
    void *typed_ = nullptr;
    ///@}

private:
    TAtom *atom_ = nullptr;
    friend void ClearLinksTo(TAtom *gone);
};

/// A pointer to an atom that becomes null when that atom is destroyed.
/// It reads as a plain T pointer; see TAtomLink for when to hold one.
template <class T>
class TLink : public TAtomLink {
public:
    TLink() = default;  ///< a link to no atom
    explicit TLink(T *object) { *this = object; }  ///< a link to object (null for none)
    /// Another link to the same atom.
    ///@{
    TLink(const TLink &other) : TAtomLink() { *this = static_cast<T *>(other); }
    /// Links to object (null: to none).
    TLink &operator=(T *object) {
        Set(object, object);
        return *this;
    }
    TLink &operator=(const TLink &other) { return *this = static_cast<T *>(other); }  ///< links to other's atom
    operator T *() const { return static_cast<T *>(typed_); }    ///< the atom, or null once it is destroyed
    T *operator->() const { return static_cast<T *>(typed_); }  ///< the atom's members
    ///@}
};

/// Clears every link to the atom (its clean-up does).
void ClearLinksTo(TAtom *gone);

/// Head and tail of the sibling list an atom belongs to (the atom itself when it is the head or tail).
///@{
TAtom *FirstSibling(TAtom *atom);
TAtom *LastSibling(TAtom *atom);
///@}

/// \cond internal
/// Class register.
///@{
extern TAtom **RegisterTable;
extern int16_t RegisterCount;     ///< classes registered (ids may have gaps: a class not linked in stays free)
extern int16_t RegisterCapacity;  ///< entries of RegisterTable; starts at 10, grows by 10 until an id fits
extern TStream *RegisterLog;
///@}
/// \endcond

/// The modules that register classes at their start, in the order the application starts them.
enum TRegisterModule : int16_t {
    rmMechanism,  ///< the mechanism module: the core's classes
    rmGraphics,   ///< the graphics module: those of mechanism, graphics, shell and windows
    rmGadgets,    ///< the gadgets module: those of gadgets and frames
    rmTools,      ///< the tools module: those of tools and app
    rmExtras      ///< the extras module: those of extras
};

/// The layers, lowest first: the folders of src/. The build gives the files of each layer its own name as
/// KAVRO_LAYER, so that a class's KAVRO_CLASS line knows its folder.
enum class TLayer : int16_t {
    platform,   ///< operating-system services
    core,       ///< atoms, objects, the register, events, geometry, errors
    kit,        ///< the graphics kit and its devices
    mechanism,  ///< set-up, message log, regions
    graphics,   ///< the zone, fonts, colours, pictures
    shell,      ///< the event loop
    windows,    ///< window and desktop
    gadgets,    ///< buttons and the other gadgets
    frames,     ///< framed windows, menus, dialogs
    tools,      ///< command window, tool windows, colour editor
    extras,     ///< list box, message box, file dialog
    app         ///< the application object
};

/// The module that registers a layer's classes: each module those of the band of layers from its own up to
/// the next module's (the mechanism module the core's; the graphics module the mechanism's, the graphics',
/// the shell's and the windows'; the gadgets module the gadgets' and the frames'; the tools module the
/// tools' and the application's). The extras module registers its own layer's, and only when the program
/// starts it.
constexpr TRegisterModule ModuleOfLayer(TLayer layer) {
    return layer <= TLayer::kit ? rmMechanism : layer <= TLayer::windows ? rmGraphics
           : layer <= TLayer::frames                                     ? rmGadgets
           : layer == TLayer::extras                                     ? rmExtras
                                                                         : rmTools;
}

/// One entry of the toolkit's class table: a class's name, at the index that is its fixed id.
///
/// The toolkit's classes have fixed ids, the index in this table, whatever order they are registered in:
/// 0000 TAtom to 002C TApp, then the extras from 002D, which are in the register only when the program starts
/// their module. A class of an application's own gets the first free id from 002D (FirstOwnClassId): a
/// program that starts the extras starts them before it registers classes of its own.
struct TKnownClass {
    const char *name;  ///< the class's name, as its KAVRO_CLASS line gives it
};
/// The toolkit's classes in id order.
inline constexpr TKnownClass KnownClasses[] = {
    {"TAtom"},          {"TObject"},        {"TScreenZone"},   {"TZone"},          {"TDesktop"},
    {"TWindow"},        {"TScreenBitmap"},  {"TMapping"},      {"TSysIcone"},      {"TMappingObject"},
    {"TShell"},         {"TWindowFrameCorner"}, {"TWindowIFrame"}, {"TStdWindow"}, {"TDialog"},
    {"TTitleBar"},      {"TButton"},        {"TStdButton"},    {"TStaticText"},    {"TGroupBox"},
    {"TItemBox"},       {"TCheckBox"},      {"TRadioBox"},     {"TMenuChoice"},    {"TMenu"},
    {"TGauge"},         {"TLiftButton"},    {"TLift"},         {"TScroller"},      {"TTextScroller"},
    {"TEditLine"},      {"TEditReal"},      {"TEditInteger"},  {"TTitleBox"},      {"TIntegerLift"},
    {"TPerfViewer"},    {"TToolWindow"},    {"TPhaseWindow"},  {"TCommandViewer"}, {"TCommandEdit"},
    {"TCommandWindow"}, {"TColorView"},     {"TColorHSView"},  {"TColorEdit"},     {"TApp"},
    {"TListBox"},
};
/// The first id after the library's own classes: where the extras and then a program's own classes begin.
///@{
inline constexpr int16_t FirstOwnClassId = 0x2D;
inline constexpr int16_t KnownClassCount = int16_t(sizeof KnownClasses / sizeof KnownClasses[0]);  ///< entries of KnownClasses
///@}
/// The fixed id of the toolkit class of that name, or -1; known when compiling.
constexpr int16_t KnownClassId(const char *name) {
    if (!name) return -1;
    for (int16_t i = 0; i < KnownClassCount; i++) {
        const char *a = KnownClasses[i].name;
        const char *b = name;
        while (*a && *a == *b) ++a, ++b;
        if (*a == *b) return i;
    }
    return -1;
}

/// \cond internal
/// A class's own file offers its prototype factory (see TPrototypeOf); the module of the class's layer builds
/// the prototype and registers it when it starts. A class that is not linked into the program leaves its id free.
void ProvidePrototype(int16_t id, TLayer layer, TAtom *(*factory)(), uint16_t &classIdVar);
/// Registers, in id order, the prototypes of the module's classes that were provided.
void RegisterModuleClasses(TRegisterModule module);

/// Placed as a static object in the file that defines T: offers T's default instance as its prototype.
template <class T, int16_t Id, TLayer Layer>
struct TPrototypeOf {
    TPrototypeOf() { ProvidePrototype(Id, Layer, &Make, T::ClassId); }
    static TAtom *Make() { return new T; }
};

/// The checks shared by KAVRO_CLASS and KAVRO_OWN_CLASS: the class's declaration holds its own members.
#define KAVRO_CLASS_CHECK_(T)                                                                  \
    static_assert(std::is_same<decltype(&T::classStamp), ::kavro::TClassStamp<T> T::*>::value, \
                  #T "'s declaration lacks its KAVRO_CLASS_MEMBERS(" #T ") line")
/// \endcond

/// In the file that defines a toolkit class T: its id (the index of its name in KnownClasses) and name, and
/// its prototype offered to its layer's module. A name that is not in the table does not build.
#define KAVRO_CLASS(T)                                                                                         \
    static_assert(::kavro::KnownClassId(#T) >= 0, "KAVRO_CLASS(" #T "): " #T " is not in the toolkit's class " \
                                                  "table (KnownClasses); a class of an application's own is "  \
                                                  "KAVRO_OWN_CLASS");                                          \
    KAVRO_CLASS_CHECK_(T);                                                                                     \
    uint16_t T::ClassId = 0;                                                                                   \
    const char *const T::ClassName = #T;                                                                       \
    static const ::kavro::TPrototypeOf<T, ::kavro::KnownClassId(#T), ::kavro::TLayer::KAVRO_LAYER> T##Prototype

/// In the file that defines a class of an application's own: its id (0 until the application registers it
/// with RegisterClass after Init, which gives it the first free id after the table) and name. A name of the
/// toolkit's table does not build.
#define KAVRO_OWN_CLASS(T)                                                                                     \
    static_assert(::kavro::KnownClassId(#T) < 0, "KAVRO_OWN_CLASS(" #T "): " #T " is a toolkit class's name"); \
    KAVRO_CLASS_CHECK_(T);                                                                                     \
    uint16_t T::ClassId = 0;                                                                                   \
    const char *const T::ClassName = #T

/// \cond internal
/// Opens the register (capacity 10) and creates "%s/register.log" under KavroPath with its two header lines.
void RegisterOpen();
/// \endcond
/// Stores the prototype at its class's id (fixed for the toolkit's classes, the next free one after them for
/// others), writes the id into classIdVar and the prototype, logs "%04X - %s". The register owns the
/// prototype; a class already registered keeps its first prototype and the new one is freed.
void RegisterClass(TAtom *prototype, uint16_t &classIdVar);
/// The registered prototype of the id, or null.
TAtom *RegisteredPrototype(uint16_t id);
/// \cond internal
/// Closes the log and frees the table and the prototypes.
void RegisterClose();
/// The message handler of errUnknownClass and errBadObjectStream.
int16_t RegisterErrorMessages(char *buffer);
/// \endcond

/// Reads one stored object with its subtree. Returns null, with ErrorCode set and everything built so far
/// freed, when the stream is truncated (116), names an unregistered class (errUnknownClass), claims a
/// negative or absurd child count or nesting (errBadObjectStream), or memory runs out (100); also returns
/// null at once when an error is already pending.
TAtom *LoadObject(TStream &stream);
/// Whether LoadObject is building a tree now: what is built meanwhile belongs to the document being read,
/// and must not take over what the running program holds (its desktop).
bool LoadingObjects();

/// Field encodings of Store and Load: 16-bit integers as 4-byte little-endian integers (sign-extended,
/// low 16 bits kept on reading); texts as a 2-byte length and the bytes, a null text as length 0.
/// WriteInt holds only 16 bits: a 32-bit value given to it loses its upper half. Write a wider value's
/// bytes yourself, low byte first, with TStream::Write, and read them back with TStream::Read.
///@{
void WriteInt(TStream &stream, int16_t value);
void WriteInt(TStream &stream, uint16_t value);
///@}
/// The variable changes only when the read succeeds.
///@{
void ReadInt(TStream &stream, int16_t &value);
void ReadInt(TStream &stream, uint16_t &value);
///@}
/// Writes text as a 2-byte length and its bytes; a null text as length 0.
void WriteString(TStream &stream, const char *text);
/// Sets text to a new zero-terminated block from malloc (free it with FreeAndNull), or to null for
/// length 0 or a failed read. The previous value of text is not freed.
void ReadString(TStream &stream, char *&text);

/// The atom as a T (a class of the tree), or null: what dynamic_cast<T*> gives. The tree walks of painting,
/// region building and dispatch ask it for every node, and a search of the class hierarchy per node was most of
/// a mouse move; so the answer is kept per class met (a few dozen at most), in a small table indexed by the
/// type's address, found in one or two probes.
template <class T>
T *AtomCast(TAtom *atom) {
    if (!atom) return nullptr;
    struct Known {
        const std::type_info *type;
        bool is;
    };
    constexpr unsigned kSize = 128;  // a power of two, well above the number of classes
    static Known known[kSize];
    const std::type_info *type = &typeid(*atom);
    unsigned at = unsigned(reinterpret_cast<uintptr_t>(type) >> 4) & (kSize - 1);
    for (unsigned probe = 0; probe < kSize; ++probe, at = (at + 1) & (kSize - 1)) {
        if (known[at].type == type) return known[at].is ? static_cast<T *>(atom) : nullptr;
        if (!known[at].type) {
            T *result = dynamic_cast<T *>(atom);
            known[at] = Known{type, result != nullptr};
            return result;
        }
    }
    return dynamic_cast<T *>(atom);
}

}  // namespace kavro
