// Object streams: field encodings, stored layout, round trips, the register, and loads of bad streams.
#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

#include "atom_support.h"

using namespace kavro;

using atomtest::PutI32;
using atomtest::PutU16;
using atomtest::RegisterFixture;

namespace {

// The fixture hands each test an open register holding TAtom as id 0 and TObject as id 1, with
// ErrorCode zero. Tests go through files in the scratch folder, so the bytes checked are those a
// stream really wrote.
class AtomStream : public RegisterFixture {};

TEST_F(AtomStream, LeafObjectStoresAsFourteenBytes) {
    TObject leaf;
    leaf.state = 0x0088;
    leaf.options = 0xC002;  // high bit set: written sign-extended
    std::vector<uint8_t> bytes = StoreToBytes(leaf);
    // A stored object starts with its class id in two bytes and its child count in four; TObject
    // adds state and options, each a 16-bit field widened to four bytes, so 2 + 4 + 4 + 4 = 14.
    // Options 0xC002 is negative as a signed 16-bit value and fills up with FF, while state 0x0088
    // fills up with zeros.
    const std::vector<uint8_t> expected = {0x01, 0x00, 0, 0, 0, 0, 0x88, 0x00, 0x00, 0x00, 0x02, 0xC0, 0xFF, 0xFF};
    EXPECT_EQ(bytes, expected);
}

TEST_F(AtomStream, IntegersAndTexts) {
    const std::string file = ProgramScratch().File("fields.bin");
    {
        // The inner scope ends the writer before the file is read back.
        TStream out(file.c_str(), smWrite);
        WriteInt(out, int16_t(-2));
        WriteString(out, "");
        WriteString(out, nullptr);
        WriteString(out, "abc");
    }
    std::vector<uint8_t> bytes = ReadBytes(file);
    // A text is a two-byte length and its characters without a terminator. The empty and the null
    // text both store as length 0, which is why both come back as null below.
    EXPECT_EQ(bytes, (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0, 3, 0, 'a', 'b', 'c'}));

    TStream in(file.c_str(), smRead);
    int16_t v = 0;
    // The two pointers start at a non-null dummy so that the null checks prove ReadString assigned
    // them. ReadString must therefore overwrite its argument without reading or freeing the old
    // value.
    char *empty = reinterpret_cast<char *>(1), *null = reinterpret_cast<char *>(1), *abc = nullptr;
    ReadInt(in, v);
    ReadString(in, empty);
    ReadString(in, null);
    ReadString(in, abc);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(v, -2);
    EXPECT_EQ(empty, nullptr);
    EXPECT_EQ(null, nullptr);
    ASSERT_NE(abc, nullptr);
    EXPECT_STREQ(abc, "abc");
    // The text read belongs to the caller, who has to free it.
    FreeAndNull(abc);
}

TEST_F(AtomStream, ReadIntKeepsTheLowSixteenBits) {
    std::vector<uint8_t> b;
    // Four bytes are read for each 16-bit variable: 0x00012345 loses its upper half and leaves
    // 0x2345, while -1 is all ones and stays -1.
    PutI32(b, 0x00012345);
    PutI32(b, -1);
    const std::string file = ProgramScratch().File("ints.bin");
    ASSERT_TRUE(WriteFile(file, b));
    TStream in(file.c_str(), smRead);
    uint16_t u = 0;
    int16_t s = 0;
    ReadInt(in, u);
    ReadInt(in, s);
    EXPECT_EQ(u, 0x2345);
    EXPECT_EQ(s, -1);
    // At the end of the stream the variable keeps its value and the error tells.
    ReadInt(in, s);
    EXPECT_EQ(s, -1);
    EXPECT_NE(ErrorCode, 0);
}

TEST_F(AtomStream, TruncatedTextComesBackNull) {
    std::vector<uint8_t> b;
    // The length promises ten characters and one follows; the caller must get null, not the
    // partial "x".
    PutU16(b, 10);
    b.push_back('x');
    const std::string file = ProgramScratch().File("text.bin");
    ASSERT_TRUE(WriteFile(file, b));
    TStream in(file.c_str(), smRead);
    char *text = nullptr;
    ReadString(in, text);
    EXPECT_EQ(text, nullptr);
    EXPECT_EQ(ErrorCode, errUnexpectedEof);
}

// Shape of a tree as text: "1(0,1(1))" - class ids with their children.
std::string Shape(TAtom *a) {
    std::ostringstream s;
    s << a->classId;
    // A leaf prints its id alone, with no empty brackets. The argument is dereferenced, so it must
    // not be null.
    if (a->firstChild) {
        s << "(";
        for (TAtom *c = a->firstChild; c; c = c->next) s << (c == a->firstChild ? "" : ",") << Shape(c);
        s << ")";
    }
    return s.str();
}

TEST_F(AtomStream, RoundTripKeepsShapeOrderAndFieldsWithSelectionCleared) {
    TObject root;
    // The children come from new because the root destroys them when it goes out of scope; the
    // root itself may stay on the stack.
    TAtom *plain = new TAtom;
    TObject *first = new TObject, *second = new TObject, *inner = new TObject;
    root.Add(plain);
    root.Add(first);
    root.Add(second);
    second->Add(inner);
    plain->Add(new TAtom);
    first->state = sfSelected | sfVisible;  // not selectable: only the stored state carries the bit
    first->options = gfGrowRight;
    second->options = 0x1234;
    inner->state = sfSelected | sfDisabled;
    root.state = sfSelected;

    std::vector<uint8_t> bytes = StoreToBytes(root);
    TAtom *loaded = LoadFromBytes(bytes);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(ErrorCode, 0);
    EXPECT_EQ(loaded->parent, nullptr);
    EXPECT_EQ(Shape(loaded), Shape(&root));
    EXPECT_EQ(Shape(loaded), "1(0(0),1,1(1))");

    TObject *r = AsObject(loaded);
    ASSERT_NE(r, nullptr);
    // The first child is the plain TAtom, so the TObjects start at the second one.
    TObject *f = AsObject(loaded->firstChild->next);
    TObject *s = AsObject(loaded->firstChild->next->next);
    TObject *i = AsObject(s->firstChild);
    EXPECT_EQ(r->state, 0);
    EXPECT_EQ(f->state, sfVisible);
    EXPECT_EQ(f->options, gfGrowRight);
    EXPECT_EQ(s->options, 0x1234);
    EXPECT_EQ(i->state, sfDisabled);
    // Storing the loaded tree again gives the same bytes, less the selection bits.
    root.state = 0;
    first->state = sfVisible;
    inner->state = sfDisabled;
    EXPECT_EQ(StoreToBytes(*loaded, "again.bin"), StoreToBytes(root, "clean.bin"));
    // The loaded root has no parent to destroy it, so the test deletes it and the whole tree goes
    // with it.
    delete loaded;
}

TEST_F(AtomStream, LoadingSelectsTheLastSelectableChildOfEachParent) {
    TObject root;
    TObject *a = new TObject, *b = new TObject, *c = new TObject;
    // Only a and b are selectable, so the expected b is neither the first nor the last child: a
    // loader that simply picked either end would fail here.
    a->options = ofSelectable;
    b->options = ofSelectable;
    root.Add(a);
    root.Add(b);
    root.Add(c);
    TAtom *loaded = LoadFromBytes(StoreToBytes(root));
    ASSERT_NE(loaded, nullptr);
    TObject *la = AsObject(loaded->firstChild), *lb = la->Next(), *lc = lb->Next();
    EXPECT_EQ(la->GetState(sfSelected), 0);
    EXPECT_EQ(lb->GetState(sfSelected), sfSelected);
    EXPECT_EQ(lc->GetState(sfSelected), 0);
    delete loaded;
}

// A class of an application's own: not in the toolkit's table, so it takes the first free id after it.
class TOwnClass : public TObject {
public:
    // The name is a parameter so that one C++ class can stand for as many registered classes as a
    // test needs.
    explicit TOwnClass(const char *name) { className = name; }
};

TEST_F(AtomStream, OwnClassesTakeIdsAfterTheToolkitsAndTheTableGrowsByTen) {
    EXPECT_EQ(RegisterCapacity, 10);
    static const char *const names[] = {"TOwn0", "TOwn1", "TOwn2", "TOwn3", "TOwn4", "TOwn5",
                                        "TOwn6", "TOwn7", "TOwn8", "TOwn9", "TOwn10", "TOwn11"};
    std::vector<TAtom *> protos;
    uint16_t ids[12];
    for (int i = 0; i < 12; i++) {
        TAtom *p = new TOwnClass(names[i]);
        protos.push_back(p);
        RegisterClass(p, ids[i]);
        // Id 45 needs 50 entries, id 50 the next ten.
        EXPECT_EQ(RegisterCapacity, i < 5 ? 50 : 60) << i;
    }
    // The count is of registered classes, 2 + 12, not of table entries: ids 2 to 44 remain empty
    // although the table has room for them.
    EXPECT_EQ(RegisterCount, 14);
    EXPECT_EQ(RegisteredPrototype(0)->className, std::string("TAtom"));
    EXPECT_EQ(RegisteredPrototype(1)->className, std::string("TObject"));
    for (int i = 0; i < 12; i++) {
        EXPECT_EQ(ids[i], FirstOwnClassId + i);
        EXPECT_EQ(RegisteredPrototype(ids[i]), protos[size_t(i)]);
        EXPECT_EQ(protos[size_t(i)]->classId, FirstOwnClassId + i);
    }
    EXPECT_EQ(RegisteredPrototype(2), nullptr);  // no class of the graphics module here
    EXPECT_EQ(TAtom::ClassId, 0);
    EXPECT_EQ(TObject::ClassId, 1);
}

// Ids are the table's, not the order of registration: a class registered early, late or twice, and an
// application's class in between, leave every other class's id where it is.
TEST_F(AtomStream, RegistrationOrderCannotChangeAnId) {
    // Reopening drops the fixture's two classes, so that TStdButton can be the first to register.
    RegisterClose();
    RegisterOpen();
    uint16_t button = 0, own = 0, atom = 0, object = 0, again = 0, app = 0;
    TAtom *buttonProto = new TObject;
    // The register finds the id by className and not by the C++ type, so a renamed TObject can
    // pose as a class whose code is not linked here.
    buttonProto->className = "TStdButton";
    RegisterClass(buttonProto, button);
    RegisterClass(new TOwnClass("TMine"), own);
    TAtom *appProto = new TObject;
    appProto->className = "TApp";
    RegisterClass(appProto, app);
    RegisterClass(new TObject, object);
    RegisterClass(new TAtom, atom);
    RegisterClass(new TObject, again);  // the first prototype stays
    EXPECT_EQ(button, 0x11);
    EXPECT_EQ(app, 0x2C);
    EXPECT_EQ(own, FirstOwnClassId);
    EXPECT_EQ(object, 1);
    EXPECT_EQ(atom, 0);
    EXPECT_EQ(again, 1);
    // Six calls give five classes, as the second TObject got the existing id and no entry of its
    // own.
    EXPECT_EQ(RegisterCount, 5);
    EXPECT_EQ(RegisteredPrototype(0x11), buttonProto);
    EXPECT_EQ(RegisteredPrototype(0x2C), appProto);
    EXPECT_EQ(KnownClassId("TStdWindow"), 0x0D);
    EXPECT_EQ(KnownClassId("TButton"), 0x10);
    EXPECT_EQ(KnownClassId("TApp"), 0x2C);
    // TMine is registered by now, yet gives -1: KnownClassId answers from the toolkit's fixed
    // table, not from the register.
    EXPECT_EQ(KnownClassId("TMine"), -1);
    // The log lists the registrations in the order they came, each with its fixed id.
    RegisterClose();
    // Ids are printed as four hex digits, so own id 45 appears as 002D. The repeated TObject
    // leaves no second line.
    const std::string text = ReadFile(ProgramScratch().File("register.log"));
    EXPECT_EQ(text, "KAVRO Object Register\n\n0011 - TStdButton\n002D - TMine\n002C - TApp\n0001 - TObject\n"
                    "0000 - TAtom\n");
    RegisterOpen();  // for TearDown
    RegisterClass(new TAtom, TAtom::ClassId);
    RegisterClass(new TObject, TObject::ClassId);
}

TEST_F(AtomStream, RegisterLogListsTheClasses) {
    RegisterClose();
    const std::string text = ReadFile(ProgramScratch().File("register.log"));
    EXPECT_EQ(text, "KAVRO Object Register\n\n0000 - TAtom\n0001 - TObject\n");
    RegisterOpen();  // for TearDown
}

// Counts live instances so that a failed load can be shown to free what it built.
int liveCounted = 0;
class TCounted : public TObject {
public:
    static uint16_t ClassId;
    TCounted() {
        // The prototype is built while ClassId is still 0 and gets its id from RegisterClass;
        // instances made after that copy the assigned id here.
        classId = ClassId;
        className = "TCounted";
        liveCounted++;
    }
    ~TCounted() override {
        // CleanUp has to be called in this destructor body, because once it ends virtual calls no
        // longer reach this class.
        CleanUp();
        liveCounted--;
    }
    // Without this override a copy made from the prototype would be of a base class and escape the
    // count.
    TAtom *Build() override { return new TCounted; }
};
uint16_t TCounted::ClassId = 0;

// Builds only the six-byte header. In a stream the children follow the header directly, and the
// object's own fields come after the last child, so a case must append children first and fields
// last.
std::vector<uint8_t> Node(uint16_t id, int32_t count) {
    std::vector<uint8_t> b;
    PutU16(b, id);
    PutI32(b, count);
    return b;
}
void Append(std::vector<uint8_t> &to, const std::vector<uint8_t> &more) { to.insert(to.end(), more.begin(), more.end()); }

TEST_F(AtomStream, BadStreamsEndTheLoadCleanly) {
    RegisterClass(new TCounted, TCounted::ClassId);
    const uint16_t c = TCounted::ClassId;
    const int baseline = liveCounted;                // the prototype
    // State and options of a TCounted, both zero: eight bytes that complete a node.
    std::vector<uint8_t> fields;
    PutI32(fields, 0);
    PutI32(fields, 0);

    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;
        int16_t code;
    };
    std::vector<Case> cases;
    cases.push_back({"empty stream", {}, errUnexpectedEof});
    cases.push_back({"half a class id", {0x02}, errUnexpectedEof});
    // Id 2 is an empty entry inside the table and 0xFFFF lies beyond its end; both must end as an
    // unknown class.
    cases.push_back({"unregistered class", Node(2, 0), errUnknownClass});
    cases.push_back({"class id far out", Node(0xFFFF, 0), errUnknownClass});
    cases.push_back({"negative child count", Node(c, -1), errBadObjectStream});
    // No bytes follow the count, so getting errBadObjectStream rather than errUnexpectedEof shows
    // that the count itself is refused before a child is read.
    cases.push_back({"absurd child count", Node(c, 0x7FFFFFFF), errBadObjectStream});
    {
        std::vector<uint8_t> b = Node(c, 3);  // three children promised, one and a half given
        Append(b, Node(c, 0));
        Append(b, fields);
        // The second child has its header and one byte of its state. The first is complete by then
        // and must be freed along with the parent.
        Append(b, Node(c, 0));
        b.push_back(0);
        cases.push_back({"truncated inside a child", b, errUnexpectedEof});
    }
    {
        std::vector<uint8_t> b = Node(c, 2);  // second child of an unknown class
        Append(b, Node(c, 0));
        Append(b, fields);
        Append(b, Node(9, 0));
        cases.push_back({"unknown class among children", b, errUnknownClass});
    }
    {
        std::vector<uint8_t> b;  // nesting deeper than the loader accepts
        // The <= makes MaxLoadDepth + 1 nested headers, one more than allowed. The depth must be
        // refused before the missing innermost child is noticed, or the code would be
        // errUnexpectedEof.
        for (int i = 0; i <= MaxLoadDepth; i++) Append(b, Node(c, 1));
        cases.push_back({"too deep", b, errBadObjectStream});
    }
    {
        std::vector<uint8_t> b = Node(c, 0);  // state read, options missing
        PutI32(b, 0);
        cases.push_back({"missing last field", b, errUnexpectedEof});
    }
    for (const Case &k : cases) {
        // A pending error makes a load return null at once, so one case's error would otherwise
        // hide the next case.
        ErrorCode = 0;
        TAtom *loaded = LoadFromBytes(k.bytes);
        EXPECT_EQ(loaded, nullptr) << k.what;
        EXPECT_EQ(ErrorCode, k.code) << k.what;
        // Only the prototype may still be alive: parents and children built before the error have
        // to be gone.
        EXPECT_EQ(liveCounted, baseline) << k.what;
        // Does nothing on the expected null; it frees the tree if a bad stream loads after all.
        delete loaded;
    }
    // The codes have messages of their own.
    char message[ErrorMessageSize];
    ErrorCode = errUnknownClass;
    GetErrorMessage(message);
    EXPECT_STREQ(message, "Unknown class id in an object stream");
    ErrorCode = errBadObjectStream;
    GetErrorMessage(message);
    EXPECT_STREQ(message, "Corrupt object stream");
    ErrorCode = 0;
}

TEST_F(AtomStream, NestingUpToTheLimitLoads) {
    std::vector<uint8_t> b;
    // MaxLoadDepth - 1 parents and one leaf make exactly the permitted depth. Class 0, TAtom,
    // stores no fields, so the headers alone are a complete stream.
    for (int i = 0; i < MaxLoadDepth - 1; i++) Append(b, Node(0, 1));
    Append(b, Node(0, 0));
    TAtom *loaded = LoadFromBytes(b);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(ErrorCode, 0);
    int depth = 1;
    for (TAtom *a = loaded; a->firstChild; a = a->firstChild) depth++;
    EXPECT_EQ(depth, MaxLoadDepth);
    delete loaded;
}

TEST_F(AtomStream, PendingErrorOrClosedRegisterLoadsNothing) {
    std::vector<uint8_t> b = Node(0, 0);
    // The error set beforehand must survive the refused load, so that the first failure is the one
    // reported.
    ErrorCode = errFileWrite;
    EXPECT_EQ(LoadFromBytes(b), nullptr);
    EXPECT_EQ(ErrorCode, errFileWrite);
    ErrorCode = 0;
    // The same bytes name a class that was registered a moment ago; with the register closed, even
    // id 0 is unknown.
    RegisterClose();
    EXPECT_EQ(LoadFromBytes(b), nullptr);
    EXPECT_EQ(ErrorCode, errUnknownClass);
    ErrorCode = 0;
    RegisterOpen();
}

}  // namespace
