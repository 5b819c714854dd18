// The object tree: child order, unlinking, and destruction of a subtree exactly once.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/atom.h"
#include "core/errors.h"
#include "support/files.h"

using namespace kavro;

namespace {

// Follows only the forward links, so it shows the order from head to tail; ExpectConsistent covers
// the backward ones.
std::vector<TAtom *> Children(TAtom &parent) {
    std::vector<TAtom *> out;
    for (TAtom *c = parent.firstChild; c; c = c->next) out.push_back(c);
    return out;
}

// Checks the links of a child list both ways.
void ExpectConsistent(TAtom &parent) {
    // Trails one child behind the loop, so the head must have a null previous and each later child
    // must point back at the one before it.
    TAtom *prev = nullptr;
    for (TAtom *c = parent.firstChild; c; c = c->next) {
        EXPECT_EQ(c->parent, &parent);
        EXPECT_EQ(c->previous, prev);
        prev = c;
    }
}

// Both tests of order use two children: inserting a and then b gives b, a, while adding c and then
// d gives c, d.
TEST(AtomTree, InsertPutsAtTheHeadAddAtTheTail) {
    TAtom parent;
    TAtom *a = new TAtom, *b = new TAtom;
    parent.Insert(a);
    parent.Insert(b);
    EXPECT_EQ(Children(parent), (std::vector<TAtom *>{b, a}));
    ExpectConsistent(parent);

    TAtom other;
    TAtom *c = new TAtom, *d = new TAtom;
    other.Add(c);
    other.Add(d);
    EXPECT_EQ(Children(other), (std::vector<TAtom *>{c, d}));
    ExpectConsistent(other);
    EXPECT_EQ(FirstSibling(d), c);
    EXPECT_EQ(LastSibling(c), d);
    EXPECT_EQ(FirstSibling(c), c);

    // A null child must be ignored at either end, so the count stays at two.
    parent.Insert(nullptr);
    parent.Add(nullptr);
    EXPECT_EQ(Children(parent).size(), 2u);
}

// Removes index 0, 1 or 3 of four children, which covers the head, a middle link and the tail.
TEST(AtomTree, RemoveFirstMiddleAndLast) {
    struct Case {
        int removed;
        std::vector<int> left;
    };
    const Case cases[] = {{0, {1, 2, 3}}, {1, {0, 2, 3}}, {3, {0, 1, 2}}};
    for (const Case &k : cases) {
        TAtom parent;
        TAtom *kids[4];
        for (TAtom *&kid : kids) parent.Add(kid = new TAtom);
        TAtom *gone = kids[k.removed];
        TAtom *grandchild = new TAtom;
        gone->Add(grandchild);
        gone->Remove();
        std::vector<TAtom *> expected;
        for (int i : k.left) expected.push_back(kids[i]);
        EXPECT_EQ(Children(parent), expected) << "removed " << k.removed;
        ExpectConsistent(parent);
        EXPECT_EQ(gone->parent, nullptr);
        EXPECT_EQ(gone->next, nullptr);
        EXPECT_EQ(gone->previous, nullptr);
        EXPECT_EQ(gone->firstChild, grandchild);  // keeps its own children
        // Once unlinked, the child no longer belongs to the parent, so the test must delete it;
        // the three still linked go with the parent at the end of the round.
        delete gone;
    }
}

// Records every destruction and every Remove seen at the most derived level.
std::map<std::string, int> destroyed;
// Shared by the tests below, so each test clears the records it compares before building its tree.
std::vector<std::string> removals;

class TTracked : public TAtom {
public:
    std::string name;
    explicit TTracked(std::string n) : name(std::move(n)) {}
    ~TTracked() override {
        // Must run here: during destruction a virtual call reaches only the class whose destructor
        // is running, so from the base destructor the Remove override below would no longer be
        // seen.
        CleanUp();
        destroyed[name]++;
    }
    void Remove() override {
        removals.push_back(name);
        TAtom::Remove();
    }
};

TEST(AtomTree, DestroyingAParentDestroysEveryDescendantOnce) {
    destroyed.clear();
    removals.clear();
    TTracked *root = new TTracked("root");
    TTracked *a = new TTracked("a");
    TTracked *b = new TTracked("b");
    root->Add(a);
    root->Add(b);
    a->Add(new TTracked("a1"));
    a->Add(new TTracked("a2"));
    b->Insert(new TTracked("b1"));
    delete root;
    EXPECT_EQ(destroyed, (std::map<std::string, int>{{"root", 1}, {"a", 1}, {"b", 1}, {"a1", 1}, {"a2", 1}, {"b1", 1}}));
    // The derived Remove ran once per object, children unlinked as their parent takes them down.
    EXPECT_EQ(removals, (std::vector<std::string>{"root", "a", "a1", "a2", "b", "b1"}));
}

// The middle child is deleted directly. Were it still linked, the parent would reach freed memory
// when it goes out of scope.
TEST(AtomTree, DestroyingAChildUnlinksItFromItsParent) {
    TAtom parent;
    TAtom *a = new TAtom, *b = new TAtom, *c = new TAtom;
    parent.Add(a);
    parent.Add(b);
    parent.Add(c);
    delete b;
    EXPECT_EQ(Children(parent), (std::vector<TAtom *>{a, c}));
    ExpectConsistent(parent);
}

// A Remove that forgets to unlink must not make the parent's clean-up loop forever or free twice.
class TStubborn : public TTracked {
public:
    explicit TStubborn(std::string n) : TTracked(std::move(n)) {}
    // Runs while the object is still a TStubborn, so its empty Remove is the one in force; the
    // destructor of TTracked follows and does the counting.
    ~TStubborn() override { CleanUp(); }
    void Remove() override {}
};

TEST(AtomTree, CleanUpSurvivesAChildThatDoesNotUnlink) {
    destroyed.clear();
    TAtom *parent = new TAtom;
    parent->Add(new TStubborn("stubborn"));
    // Stands behind the stubborn child, so it is destroyed only if the clean-up gets past that
    // one.
    parent->Add(new TTracked("after"));
    delete parent;
    EXPECT_EQ(destroyed, (std::map<std::string, int>{{"stubborn", 1}, {"after", 1}}));
}

// An atom that has a parent, or that is the new parent or above it, is never linked again: the lists stay
// as they were, and destroying the first parent frees the child once (the sanitizers see a second free).
TEST(AtomTree, LinkingAChildTwiceOrUnderItselfIsRefused) {
    enum Atom { first, second, child, sibling, grandchild };
    struct Case {
        const char* name;
        bool insert;
        Atom into, linked;
    };
    const Case cases[] = {
        {"Add into a second parent", false, second, child},
        {"Insert into a second parent", true, second, child},
        {"Add into its own parent again", false, first, sibling},
        {"Insert into its own parent again", true, first, child},
        {"the root added under itself", false, first, first},
        {"the root inserted under its grandchild", true, grandchild, first},
    };
    for (const Case& c : cases) {
        destroyed.clear();
        TTracked* atoms[] = {new TTracked("first"), new TTracked("second"), new TTracked("child"),
                             new TTracked("sibling"), new TTracked("grandchild")};
        atoms[first]->Add(atoms[child]);
        atoms[first]->Add(atoms[sibling]);
        atoms[child]->Add(atoms[grandchild]);
        if (c.insert)
            atoms[c.into]->Insert(atoms[c.linked]);
        else
            atoms[c.into]->Add(atoms[c.linked]);
        EXPECT_EQ(atoms[first]->parent, nullptr) << c.name;
        EXPECT_EQ(Children(*atoms[first]), (std::vector<TAtom*>{atoms[child], atoms[sibling]})) << c.name;
        EXPECT_EQ(Children(*atoms[child]), (std::vector<TAtom*>{atoms[grandchild]})) << c.name;
        EXPECT_EQ(atoms[second]->firstChild, nullptr) << c.name;
        EXPECT_EQ(atoms[grandchild]->firstChild, nullptr) << c.name;
        ExpectConsistent(*atoms[first]);
        delete atoms[first];
        EXPECT_EQ(atoms[second]->firstChild, nullptr) << c.name;
        delete atoms[second];
        EXPECT_EQ(destroyed, (std::map<std::string, int>{
                                 {"first", 1}, {"second", 1}, {"child", 1}, {"sibling", 1}, {"grandchild", 1}}))
            << c.name;
    }
}

// Whether an atom was made with new, as the library asks before it destroys one: only a whole object from
// new is; an atom on the stack, a static one and one inside another object are not, even when they are built
// while a new atom's block waits for its atom (an argument of its constructor).
class THolder : public TAtom {
public:
    TAtom part;
    TAtom *argument;
    explicit THolder(TAtom *made) : argument(made) {}
    ~THolder() override { delete argument; }
};

TAtom staticAtom;

TEST(AtomTree, AnAtomKnowsWhetherItWasMadeWithNew) {
    TAtom onStack;
    TAtom *made = new TAtom;
    TAtom *nothrow = new (std::nothrow) TAtom;
    TAtom *built = made->Build();
    THolder *holder = new THolder(new TAtom);
    THolder local(nullptr);
    const struct {
        const char *name;
        const TAtom *atom;
        bool heap;
    } cases[] = {
        {"new", made, true},
        {"new (std::nothrow)", nothrow, true},
        {"Build", built, true},
        {"a holder from new", holder, true},
        {"a new argument of its constructor", holder->argument, true},
        {"a member of a holder from new", &holder->part, false},
        {"on the stack", &onStack, false},
        {"a static", &staticAtom, false},
        {"a holder on the stack", &local, false},
        {"a member of a holder on the stack", &local.part, false},
    };
    for (const auto &c : cases) EXPECT_EQ(c.atom->MadeWithNew(), c.heap) << c.name;
    delete made;
    delete nothrow;
    delete built;
    delete holder;
}

// A parent that ends would delete a child that is not the heap's: a fatal block names both instead of a
// corrupt heap. Without the fatal end (a hook that returns) the child is unlinked and left to its owner.
TEST(AtomTree, AChildNotMadeWithNewIsAFatalErrorWhenItsParentEnds) {
    const std::string out = ProgramScratch().File("not_new.txt");
    EXPECT_EXIT(
        {
            if (!std::freopen(out.c_str(), "w", stdout)) std::exit(9);
            ErrorInit();
            TTracked child("child");
            TTracked *parent = new TTracked("parent");
            parent->Add(&child);
            delete parent;
            std::exit(0);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EQ(ReadFile(out), "#### FATAL ERROR\n#### A TAtom not made with new would be destroyed with its TAtom\n\n");

    ErrorInit();
    static int16_t hookCode;
    hookCode = 0;
    FatalErrorHook = [] { return hookCode = ErrorCode; };
    destroyed.clear();
    {
        TTracked child("child");
        TTracked *parent = new TTracked("parent");
        parent->Add(new TTracked("before"));
        parent->Add(&child);
        parent->Add(new TTracked("after"));
        delete parent;
        EXPECT_EQ(hookCode, errMisuse);
        EXPECT_EQ(ErrorCode, 0);
        EXPECT_EQ(child.parent, nullptr);
        EXPECT_EQ(child.next, nullptr);
        EXPECT_EQ(destroyed, (std::map<std::string, int>{{"parent", 1}, {"before", 1}, {"after", 1}}));
    }
    EXPECT_EQ(destroyed["child"], 1);
    ErrorInit();
}

}  // namespace
