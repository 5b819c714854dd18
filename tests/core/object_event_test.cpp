// Event routing, selection, Tab cycling, command posting and data records of TObject.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/object.h"

using namespace kavro;

namespace {

// Shared by all probes. Tests that compare it clear it just before Dispatch, so that only that
// dispatch is recorded.
std::vector<std::string> heard;  // "name:kind" for every HandleEvent call, in order

// A test object that records what it handles and consumes what it is told to.
class TProbe : public TObject {
public:
    std::string name;
    // A bit mask tested against the event's type, so one probe can consume several kinds.
    uint32_t consumes = 0;     // event kinds it consumes
    // Zero means that no command is consumed.
    int32_t consumesCommand = 0;
    // Zero hands the three data methods over to TObject, which works through the children.
    int32_t size = 0;          // own data size
    uint8_t fill = 0;          // byte written by GetData
    // Offsets from base at which GetData and SetData were called. A probe with a size needs base
    // set to the start of the record first.
    std::vector<size_t> dataAt;
    const uint8_t *base = nullptr;
    int inserted = 0;
    std::vector<std::string> selectionLog;  // cmSelected / cmDeselected with the sfSelected bit seen

    explicit TProbe(std::string n, uint16_t opts = 0) : name(std::move(n)) { options = opts; }

    int16_t HandleEvent(TEvent &event) override {
        // Selection commands go to their own log and stay out of heard. Returning 0 leaves them
        // unconsumed, so they travel on to other objects.
        if (event.type == evCommand && (event.command == cmSelected || event.command == cmDeselected)) {
            selectionLog.push_back(std::string(event.command == cmSelected ? "sel" : "desel") +
                                   (GetState(sfSelected) ? "+" : "-"));
            return 0;
        }
        heard.push_back(name);
        if ((event.type & consumes) != 0) return 1;
        if (event.type == evCommand && event.command == consumesCommand && consumesCommand) return 1;
        // Whatever is not consumed here gets the standard treatment, which the Tab handling
        // depends on.
        return TObject::HandleEvent(event);
    }
    void Inserted() override { inserted++; }
    int32_t DataSize() override { return size ? size : TObject::DataSize(); }
    void GetData(void *record) override {
        if (!size) return TObject::GetData(record);
        dataAt.push_back(size_t(static_cast<uint8_t *>(record) - base));
        std::memset(record, fill, size_t(size));
    }
    void SetData(const void *record) override {
        if (!size) return TObject::SetData(record);
        dataAt.push_back(size_t(static_cast<const uint8_t *>(record) - base));
    }
};

// The root of a test tree answers IsFocused like the shell and keeps what is posted.
class TRootProbe : public TProbe {
public:
    std::vector<TEvent> posted;
    TRootProbe() : TProbe("root") {}
    // Ends the upward search for focus: the root counts as focused without having a parent that
    // could select it.
    int16_t IsFocused() override { return 1; }
    // Stores a copy instead of queueing the event, so that tests can inspect what climbed up to
    // the root.
    void PutEvent(TEvent &event) override { posted.push_back(event); }
};

TEvent Make(uint32_t type, uint16_t route = 1) {
    TEvent e;
    e.type = type;
    e.route = route;
    return e;
}

TEST(ObjectEvent, FreshEventRecord) {
    TEvent e;
    EXPECT_EQ(e.type, 0u);
    EXPECT_EQ(e.route, 1);
    EXPECT_EQ(e.where, TPoint(0, 0));
    EXPECT_EQ(e.object, nullptr);
    e.type = evCommand;
    e.command = 77;
    // Command and argument are set together and both must survive the copy, so they cannot share
    // storage.
    e.longArg = -5;
    TEvent copy = e;
    EXPECT_EQ(copy.command, 77);
    EXPECT_EQ(copy.longArg, -5);
    // Dispatching an empty record does nothing at all.
    TRootProbe root;
    root.Add(new TProbe("a"));
    heard.clear();
    TEvent empty;
    root.Dispatch(empty);
    EXPECT_TRUE(heard.empty());
}

// Route 1 visits the children from the last added to the first, route 0 the other way round, and
// the parent comes last in both. Consumption ends the walk: with route 1 and c2 consuming, c3 and
// c2 hear the event, but c1 and the root do not.
TEST(ObjectEvent, ChildrenHearMouseEventsInRouteOrderThenTheParent) {
    struct Case {
        uint16_t route;
        const char *consumer;  // nullptr: nobody
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {1, nullptr, {"c3", "c2", "c1", "root"}},
        {0, nullptr, {"c1", "c2", "c3", "root"}},
        {1, "c2", {"c3", "c2"}},
        {0, "c2", {"c1", "c2"}},
        {1, "c1", {"c3", "c2", "c1"}},
    };
    for (const Case &k : cases) {
        TRootProbe root;
        TProbe *c[3] = {new TProbe("c1"), new TProbe("c2"), new TProbe("c3")};
        for (TProbe *p : c) {
            root.Add(p);
            if (k.consumer && p->name == k.consumer) p->consumes = evLeftDown;
        }
        heard.clear();
        TEvent e = Make(evLeftDown, k.route);
        root.Dispatch(e);
        EXPECT_EQ(heard, k.expected) << "route " << k.route;
        if (k.consumer) {
            // A consumed event comes back with its type cleared and object pointing to the
            // consumer, which is how the caller can tell.
            EXPECT_EQ(e.type, 0u);
            EXPECT_EQ(static_cast<TProbe *>(e.object)->name, k.consumer);
        } else {
            EXPECT_EQ(e.type, evLeftDown);
        }
        // The root's record of the last event shows the state after the walk, so its type is zero
        // once somebody consumed the event.
        EXPECT_EQ(root.lastEvent.type, k.consumer ? 0u : evLeftDown);
    }
}

// The walk goes depth first: b was added last and comes first, then a's children from last to
// first, then a itself and finally the root.
TEST(ObjectEvent, GrandchildrenHearBeforeTheirParent) {
    TRootProbe root;
    TProbe *a = new TProbe("a");
    root.Add(a);
    a->Add(new TProbe("a1"));
    a->Add(new TProbe("a2"));
    root.Add(new TProbe("b"));
    heard.clear();
    TEvent e = Make(evMouseMove);
    root.Dispatch(e);
    EXPECT_EQ(heard, (std::vector<std::string>{"b", "a2", "a1", "a", "root"}));
}

// Unlike mouse events, keys skip ordinary children: plain never hears one. The focused object
// comes first, then those with ofUnfocusedKeys, then the root.
TEST(ObjectEvent, KeysGoToTheFocusedChainThenToUnfocusedKeyTakers) {
    TRootProbe root;
    TProbe *plain = new TProbe("plain");
    TProbe *hot = new TProbe("hot", ofUnfocusedKeys);
    TProbe *focus = new TProbe("focus", ofSelectable);
    root.Add(plain);
    root.Add(hot);
    root.Add(focus);  // selected by Add
    ASSERT_TRUE(focus->GetState(sfSelected));
    heard.clear();
    TEvent e = Make(evKeyDown);
    e.key = 'x';
    root.Dispatch(e);
    EXPECT_EQ(heard, (std::vector<std::string>{"focus", "hot", "root"}));

    hot->consumes = evKeyDown;
    heard.clear();
    e = Make(evKeyDown);
    e.key = 'x';
    root.Dispatch(e);
    EXPECT_EQ(heard, (std::vector<std::string>{"focus", "hot"}));
    EXPECT_EQ(e.object, hot);

    // hot still consumes keys at this point, so its absence from the list shows that the focused
    // object comes first.
    focus->consumes = evKeyDown;
    heard.clear();
    e = Make(evKeyDown);
    root.Dispatch(e);
    EXPECT_EQ(heard, (std::vector<std::string>{"focus"}));
}

TEST(ObjectEvent, KeyHandlingNeedsTheExactKind) {
    TObject a;
    a.options = ofSelectable;
    a.Select();
    // An extra bit in the type must keep the event from being treated as a key, although its key
    // is Tab. Without that bit the same event is handled.
    TEvent e = Make(evKeyDown | 0x10000);
    e.key = kbTab;
    EXPECT_EQ(a.HandleEvent(e), 0);
    e.type = evKeyDown;
    EXPECT_EQ(a.HandleEvent(e), 1);
}

TEST(ObjectEvent, TabAndShiftTabCycleWithWrapAndSkips) {
    // Siblings s0..s3; flags per sibling: 'S' selectable, 'D' selectable but disabled, '-' not selectable.
    struct Case {
        const char *kinds;
        int from;
        uint16_t key;
        int expected;
    };
    const Case cases[] = {
        {"SSS", 2, kbTab, 0},       // the last wraps to the first
        {"SSS", 0, kbShiftTab, 2},  // the first wraps to the last
        {"SSS", 0, kbTab, 1},
        {"SDS", 0, kbTab, 2},       // disabled skipped
        {"S-S", 2, kbShiftTab, 0},  // not selectable skipped
        {"SD-", 0, kbTab, 0},       // nothing else qualifies: stays on itself
        {"S-SD", 2, kbTab, 0},
    };
    for (const Case &k : cases) {
        TRootProbe root;
        std::vector<TProbe *> s;
        for (const char *p = k.kinds; *p; p++) {
            // Add selects each selectable object as it comes in, so the starting sibling has to be
            // selected again once the row is complete.
            TProbe *o = new TProbe(std::string(1, *p), *p == '-' ? 0 : ofSelectable);
            s.push_back(o);
            root.Add(o);
        }
        for (size_t i = 0; i < s.size(); i++) {
            // Disabled only after all are added; the walk must then pass over it although it is
            // selectable.
            if (k.kinds[i] == 'D') s[i]->SetState(sfDisabled);
        }
        s[size_t(k.from)]->Select();
        ASSERT_TRUE(s[size_t(k.from)]->GetState(sfSelected));
        // The key counts as handled even if the selection ends where it began. In "S-SD" from 2,
        // sibling 3 is disabled, the walk wraps and stops at 0.
        EXPECT_EQ(s[size_t(k.from)]->HandleKey(k.key, 0), 1) << k.kinds;
        // Checks all siblings, so that the old selection must be gone and not just the new one
        // set.
        for (size_t i = 0; i < s.size(); i++) {
            EXPECT_EQ(s[i]->GetState(sfSelected) != 0, int(i) == k.expected)
                << k.kinds << " from " << k.from << " sibling " << i;
        }
    }
}

TEST(ObjectEvent, TabOnAnUnselectedObjectIsNotHandled) {
    TRootProbe root;
    TProbe *a = new TProbe("a", ofSelectable), *b = new TProbe("b", ofSelectable);
    root.Add(a);
    root.Add(b);
    // Adding b took the selection away from a, and an unselected object declines Tab. b is
    // selected but has no use for 'q'.
    EXPECT_EQ(a->HandleKey(kbTab, 0), 0);
    EXPECT_EQ(b->HandleKey('q', 0), 0);
    EXPECT_TRUE(b->GetState(sfSelected));
}

TEST(ObjectEvent, WalkEndsWhenThisObjectIsDisabledAndNoSiblingQualifies) {
    TRootProbe root;
    TProbe *a = new TProbe("a", ofSelectable), *b = new TProbe("b");
    root.Add(a);
    root.Add(b);
    // a is selected but disabled and b is not selectable, so the walk finds no place to stop and
    // must end after one round. The key still counts as handled.
    a->SetState(sfDisabled);
    EXPECT_EQ(a->HandleKey(kbTab, 0), 1);  // returns instead of walking forever
    EXPECT_EQ(a->HandleKey(kbShiftTab, 0), 1);
}

TEST(ObjectEvent, SelectionCommandsComeOnceAndSeeTheRightState) {
    TRootProbe root;
    TProbe *a = new TProbe("a", ofSelectable), *b = new TProbe("b", ofSelectable);
    root.Add(a);
    // The plus sign shows that sfSelected is already set when cmSelected arrives. In "desel+"
    // further down the bit is still set, so it is cleared only after cmDeselected was delivered.
    EXPECT_EQ(a->selectionLog, (std::vector<std::string>{"sel+"}));
    a->Select();  // already selected: nothing new
    EXPECT_EQ(a->selectionLog.size(), 1u);
    root.Add(b);
    EXPECT_EQ(a->selectionLog, (std::vector<std::string>{"sel+", "desel+"}));
    EXPECT_FALSE(a->GetState(sfSelected));
    EXPECT_EQ(b->selectionLog, (std::vector<std::string>{"sel+"}));
    EXPECT_EQ(b->inserted, 1);
    // Nothing was queued: the commands went straight to the objects.
    EXPECT_TRUE(root.posted.empty());
    // An object without ofSelectable is never selected.
    TProbe *c = new TProbe("c");
    root.Add(c);
    c->Select();
    EXPECT_FALSE(c->GetState(sfSelected));
    EXPECT_TRUE(c->selectionLog.empty());
}

TEST(ObjectEvent, ChildrenOfTheSelectedObjectHearItsSelection) {
    TRootProbe root;
    TProbe *a = new TProbe("a", ofSelectable);
    TProbe *inner = new TProbe("inner");
    // Added before a enters the root, so that inner is already in place when a becomes selected.
    // It hears its parent's command while its own bit is clear, hence "sel-".
    a->Add(inner);
    root.Add(a);
    EXPECT_EQ(inner->selectionLog, (std::vector<std::string>{"sel-"}));
}

TEST(ObjectEvent, FocusFollowsTheSelectedChain) {
    TRootProbe root;
    TProbe *a = new TProbe("a", ofSelectable), *b = new TProbe("b", ofSelectable);
    TProbe *a1 = new TProbe("a1", ofSelectable);
    root.Add(a);
    a->Add(a1);
    root.Add(b);
    // Each parent keeps a selection among its own children. a1 stays selected within a although a
    // has lost the selection to b, but focus needs the whole chain up to the root.
    EXPECT_EQ(a1->GetState(sfSelected), sfSelected);
    EXPECT_EQ(a1->IsFocused(), 0);  // its parent lost the selection to b
    EXPECT_EQ(b->IsFocused(), 1);
    // Selecting a completes the chain again, and a1 regains the focus without being selected anew.
    a->Select();
    EXPECT_EQ(a1->IsFocused(), 1);
    TObject loose;
    EXPECT_EQ(loose.IsFocused(), 0);
}

TEST(ObjectEvent, PostedCommandsClimbToTheRoot) {
    TRootProbe root;
    TProbe *a = new TProbe("a");
    TProbe *a1 = new TProbe("a1");
    root.Add(a);
    a->Add(a1);
    // Posted two levels down, so each command has to pass through a to reach the root.
    a1->PostCommand(500);
    a1->PostCommandByte(501, 0xAB);
    a1->PostCommandWord(502, 0xBEEF);
    // Too large for 16 bits, so a narrowed argument would be noticed.
    a1->PostCommandLong(503, -70000);
    a1->PostCommand(504, a);
    ASSERT_EQ(root.posted.size(), 5u);
    for (const TEvent &e : root.posted) {
        EXPECT_EQ(e.type, evCommand);
        EXPECT_EQ(e.route, 1);
    }
    EXPECT_EQ(root.posted[0].command, 500);
    EXPECT_EQ(root.posted[1].byteArg, 0xAB);
    EXPECT_EQ(root.posted[2].wordArg, 0xBEEF);
    EXPECT_EQ(root.posted[3].longArg, -70000);
    EXPECT_EQ(root.posted[4].object, a);
    // A loose object's command is lost without harm.
    TProbe loose("loose");
    loose.PostCommand(600);
    TEvent e = Make(evLeftDown);
    // Without a parent there is no source of events, so the filled record must come back with its
    // type cleared.
    loose.GetEvent(e);
    EXPECT_EQ(e.type, 0u);
}

TEST(ObjectEvent, DataRecordIsTheConcatenationOfTheChildren) {
    TRootProbe root;
    // Two bytes longer than the data: they must stay zero, which shows that no child writes past
    // its share.
    uint8_t record[8];
    std::memset(record, 0, sizeof record);
    TProbe *c[3] = {new TProbe("a"), new TProbe("b"), new TProbe("c")};
    const int32_t sizes[3] = {2, 0, 4};
    TProbe *empty = new TProbe("empty");  // no data of its own, no children: size 0
    for (int i = 0; i < 3; i++) {
        c[i]->size = sizes[i];
        c[i]->fill = uint8_t(0xA0 + i);
        c[i]->base = record;
        root.Add(c[i]);
    }
    // b has no size of its own and therefore reports the sum of its children, which is zero. It
    // takes up no space in the record.
    c[1]->Add(empty);  // b has size 0 through its child
    // a fills bytes 0 and 1, b nothing, and c bytes 2 to 5, which makes 6.
    EXPECT_EQ(root.DataSize(), 6);
    root.GetData(record);
    EXPECT_EQ(c[0]->dataAt, (std::vector<size_t>{0}));
    EXPECT_EQ(c[2]->dataAt, (std::vector<size_t>{2}));
    const uint8_t expected[8] = {0xA0, 0xA0, 0xA2, 0xA2, 0xA2, 0xA2, 0, 0};
    EXPECT_EQ(std::memcmp(record, expected, 8), 0);
    root.SetData(record);
    // SetData must hand out the same offsets as GetData, so each log holds its offset twice.
    EXPECT_EQ(c[0]->dataAt, (std::vector<size_t>{0, 0}));
    EXPECT_EQ(c[2]->dataAt, (std::vector<size_t>{2, 2}));
}

TEST(ObjectEvent, ChildThatRaisesItselfDoesNotHearTheEventTwice) {
    // A child that moves itself to the top while it handles an event (as windows do) keeps the walk going
    // to the siblings that had not heard it yet.
    class TRiser : public TProbe {
    public:
        explicit TRiser(std::string n) : TProbe(std::move(n)) {}
        int16_t HandleEvent(TEvent &event) override {
            // Read before Remove, because the object is out of the tree afterwards.
            TAtom *p = parent;
            Remove();
            // Adding puts the object at the end that route 1 visits first, where a walk starting
            // over would meet it again.
            p->Add(this);
            return TProbe::HandleEvent(event);
        }
    };
    TRootProbe root;
    root.Add(new TProbe("a"));
    root.Add(new TRiser("b"));
    root.Add(new TProbe("c"));
    heard.clear();
    TEvent e = Make(evLeftDown);
    root.Dispatch(e);
    // b is heard once despite its move, and a, which had not had its turn yet, is still reached.
    EXPECT_EQ(heard, (std::vector<std::string>{"c", "b", "a", "root"}));
}

}  // namespace
