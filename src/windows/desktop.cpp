#include "windows/desktop.h"

#include "core/basic.h"
#include "core/trace.h"
#include "graphics/colors.h"
#include "graphics/graphics.h"
#include "kit/kit.h"
#include "shell/shell.h"
#include "windows/window.h"

namespace kavro {

KAVRO_CLASS(TDesktop);

TDesktop* Desktop = nullptr;

namespace {

// True when target is somewhere below root; compares addresses only, so a stale pointer is never followed.
bool InSubtree(TAtom* root, const void* target) {
    for (TAtom* child = root->firstChild; child != nullptr; child = child->next) {
        if (child == target || InSubtree(child, target)) return true;
    }
    return false;
}

// A repaint the kit asks for (a headless script's check): the pending damage, then the whole screen.
void AnswerRepaintRequest(TDesktop* desktop) {
    if (!GrRepaintRequested()) return;
    desktop->Update();
    GrRepaintAnswer(0);
    desktop->InvalidateAll();
    desktop->Update();
    GrRepaintAnswer(1);
}

}  // namespace

TDesktop::TDesktop() : damage(nullptr) {
    SetState(sfSelected);
    Locate(0, 0, int16_t(ScreenRect.b.x + 1), int16_t(ScreenRect.b.y + 1));
    damage = new TScreenZone();
    InvalidateAll();
    // A desktop read from an object stream is the document's: the running one stays in charge.
    if (LoadingObjects()) return;
    Desktop = this;
    GrSetIdleHook(IdleHundredths);
}

TDesktop::~TDesktop() {
    // The windows repaint and hand the selection on while they go, so the damage list must outlive them.
    if (!done) CleanUp();
    delete damage;
    damage = nullptr;
    if (Desktop == this) Desktop = nullptr;
}

int32_t IdleHundredths() {
    if (Desktop == nullptr) return -1;
    if (Desktop->damage != nullptr && Desktop->damage->firstChild != nullptr) return 0;
    const TShell* shell = AtomCast<TShell>(Desktop->parent);
    return shell != nullptr ? shell->HundredthsUntilDue() : -1;
}

TAtom* TDesktop::Build() { return new TDesktop(); }

void TDesktop::Remove() { TAtom::Remove(); }

void TDesktop::Add(TAtom* child) {
    if (!CanLink(child, "Add")) return;
    if (!child->MadeWithNew()) {
        // The desktop destroys its windows: when one is closed, and all of them at its end.
        Trace("TDesktop::Add refused: the %s was not made with new\n", child->className ? child->className : "atom");
        return;
    }
    TZone::Add(child);
    if (TZone* zone = AsZone(child)) zone->InvalidateAll();
    PostCommand(cmMouseRefresh);
}

int16_t TDesktop::HandleEvent(TEvent& event) {
    if (TZone::HandleEvent(event)) return 1;
    if (event.type == evCommand && event.command == cmRepaint) {
        InvalidateAll();
        Update();
        return 1;
    }
    if (event.type == evCommand && event.command == cmCloseWindow) {
        // A window closed twice (two clicks on its close box) must not be destroyed twice: only a window
        // still on the desktop is looked at.
        if (event.object != nullptr && InSubtree(this, event.object)) {
            TWindow* window = dynamic_cast<TWindow*>(static_cast<TAtom*>(event.object));
            if (window != nullptr && window->CanClose()) {
                // Whoever keeps a pointer to the window hears of its end while it still stands.
                TEvent closed;
                closed.type = evCommand;
                closed.command = cmWindowClosed;
                closed.object = window;
                TObject* root = ShellAbove(this);
                (root != nullptr ? root : static_cast<TObject*>(this))->Dispatch(closed);
                delete window;
                // What lay under the window may be under a still pointer (closed by its hot key): find
                // the zone under the mouse again, as adding a window does, or its cursor stays until a move.
                PostCommand(cmMouseRefresh);
            }
        }
        return 1;
    }
    if (event.type == evNothing) {
        Update();
        if (Desktop == this) AnswerRepaintRequest(this);
        return 0;
    }
    // The clock's turn is empty of input too: what it and the zones' handling of it damaged is painted now,
    // before the loop waits (the start's first turn is the clock's, and paints the first picture).
    if (event.type == evClock) {
        Update();
        return 0;
    }
    return 0;
}

void TDesktop::Draw(const TRect& clip) {
    SetColour(lcBlack);
    FilledBox(clip.a.x, clip.a.y, clip.b.x, clip.b.y);
}

void TDesktop::Invalidate(const TRect& rect) {
    if (damage != nullptr) AddRect(damage, rect);
}

void TDesktop::InvalidateAll() {
    if (damage == nullptr) return;
    ClearRegion(damage);
    AddRect(damage, ScreenRect);
}

void TDesktop::Update() {
    if (damage == nullptr || damage->firstChild == nullptr) return;
    // Painting may damage again (a zone that changes while it draws); that goes into a fresh list for the
    // next turn instead of into the list being walked.
    TScreenZone* list = damage;
    damage = new TScreenZone();
    Normalise(list);
    for (TScreenZone* node = First(list); node != nullptr; node = kavro::Next(node)) Paint(node->rect);
    delete list;
}

void TDesktop::MakeGlobal(const TPoint& point, TPoint& out) { out = point; }

void TDesktop::MakeLocal(const TPoint& point, TPoint& out) { out = point; }

void RebuildRegionsAround(TZone* zone) {
    if (Desktop != nullptr)
        Desktop->UpdateRegions();
    else if (TZone* parent = zone != nullptr ? zone->ParentZone() : nullptr)
        parent->UpdateRegions();
}

void TDesktop::UpdateRegions() {
    TZone::UpdateRegions();
    for (TAtom* child = firstChild; child != nullptr; child = child->next) {
        if (TZone* zone = AsZone(child)) zone->UpdateRegions();
    }
}

int32_t ExecOnDesktop(TShell* shell, TZone* zone, void* data) {
    if (!zone) return 0;
    if (!zone->MadeWithNew()) {
        // The run ends with delete.
        Trace("ExecView refused: the %s was not made with new\n", zone->className ? zone->className : "zone");
        return 0;
    }
    if (zone->parent) {
        // A zone in a tree already (a dialog on the desktop, running or not) is its parent's: linked again
        // it would be its own neighbour, and destroyed here its parent's. It is left as it is.
        Trace("ExecView refused: the %s is a child of a %s already\n", zone->className ? zone->className : "zone",
              zone->parent->className ? zone->parent->className : "atom");
        return 0;
    }
    if (!Desktop || !shell) {
        // Nowhere to show it: the zone is still the caller's no more.
        delete zone;
        return 0;
    }
    if (data) zone->SetData(data);
    Desktop->Add(zone);
    TLink<TZone> shown;  // the program may destroy the zone during its run (TShell::Exec)
    shown = zone;
    const int32_t result = shell->Exec(zone);
    if (shown) {
        if (data && result == cmOK) zone->GetData(data);
        delete zone;
    }
    // While the dialog ran, the mouse-over pass reached only its tree: the zones below kept the mouse-inside
    // state of before, and a press at the still pointer would go to whichever of them last had the mouse.
    // A mouse refresh lets the outer run find the zone under the pointer before any input.
    shell->PostCommand(cmMouseRefresh);
    return result;
}

}  // namespace kavro
