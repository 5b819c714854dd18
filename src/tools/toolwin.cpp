#include "tools/toolwin.h"

#include "core/atom.h"
#include "core/event.h"
#include "frames/menu.h"
#include "gadgets/gauge.h"
#include "gadgets/statictext.h"
#include "kit/kit.h"
#include "windows/desktop.h"

namespace kavro {

KAVRO_CLASS(TToolWindow);
KAVRO_CLASS(TPhaseWindow);

int16_t ToolWindowNextX = CascadeStart;
int16_t ToolWindowNextY = CascadeStart;
int16_t PhasesEnabled = 0;
int16_t PhaseDepth = 0;
TPhaseWindow* PhaseStack[PhaseStackSize] = {};

// ---------------------------------------------------------------------------------------------------------------
// Tool window

TToolWindow::TToolWindow() : TStdWindow(), cascadePlace(0), cascade() {}

namespace {

// Whether a window of this size at (x, y) lies wholly on the screen and clear of the menu bar. Without a
// screen (text mode) every place fits, as before.
bool PlaceFits(int32_t x, int32_t y, int16_t width, int16_t height) {
    if (GrSizeX() <= 0) return true;
    if (x < 0 || y < 0 || x + width - 1 > GrMaxX() || y + height - 1 > GrMaxY()) return false;
    if (MenuBar && MenuBar->parent) {
        const TRect place(int16_t(x), int16_t(y), int16_t(x + width - 1), int16_t(y + height - 1));
        if (!IsEmpty(Intersection(place, MenuBar->bounds))) return false;
    }
    return true;
}

// Where the cascade starts again: the top left, below the menu bar when the menu bar is there.
TPoint CascadeTopLeft(int16_t width, int16_t height) {
    if (PlaceFits(CascadeStart, CascadeStart, width, height)) return TPoint(CascadeStart, CascadeStart);
    if (MenuBar && MenuBar->parent) {
        const int32_t below = int32_t(MenuBar->bounds.b.y) + 1 + CascadeMenuGap;
        if (PlaceFits(CascadeStart, below, width, height)) return TPoint(CascadeStart, int16_t(below));
    }
    // Nothing fits (a window larger than the screen, a menu bar across it): the corner all the same.
    return TPoint(CascadeStart, CascadeStart);
}

// The place a new window of this size takes: the cascade's next one, or its start when that would leave the
// screen or cover the menu bar. Without it the 22nd window of the gallery opened at (640, 430), wholly off
// the screen, and the coordinates passed 32767 after about 1,200 windows.
TToolWindow::Place NextCascadePlace(int16_t width, int16_t height) {
    TToolWindow::Place place;
    place.before = TPoint(ToolWindowNextX, ToolWindowNextY);
    place.at = place.before;
    if (!PlaceFits(place.at.x, place.at.y, width, height)) place.at = CascadeTopLeft(width, height);
    return place;
}

}  // namespace

TToolWindow::TToolWindow(int16_t width, int16_t height, const char* title)
    : TToolWindow(NextCascadePlace(width, height), width, height, title) {}

TToolWindow::TToolWindow(const Place& place, int16_t width, int16_t height, const char* title)
    : TStdWindow(place.at.x, place.at.y, width, height, title, 0), cascadePlace(1), cascade(place) {
    ToolWindowNextX = int16_t(place.at.x + CascadeStepX);
    ToolWindowNextY = int16_t(place.at.y + CascadeStepY);
}

TToolWindow::~TToolWindow() {
    // A default-built or loaded window (the register's prototype among them) never took a place: giving one
    // back would push the cascade off towards the screen's top-left corner and beyond.
    if (!cascadePlace) return;
    // The newest window hands back exactly what it found, so that windows destroyed in the reverse order of
    // their creation hand the same places out again, across a new start of the cascade too.
    if (ToolWindowNextX == cascade.at.x + CascadeStepX && ToolWindowNextY == cascade.at.y + CascadeStepY) {
        ToolWindowNextX = cascade.before.x;
        ToolWindowNextY = cascade.before.y;
        return;
    }
    ToolWindowNextX = int16_t(ToolWindowNextX - CascadeStepX);
    ToolWindowNextY = int16_t(ToolWindowNextY - CascadeStepY);
    // Given back out of order after the cascade started again, the places could run off to the top left and
    // past -32768: the cascade's own corner is as far back as it goes. The next window checks its place.
    if (ToolWindowNextX < CascadeStart || ToolWindowNextY < CascadeStart) {
        ToolWindowNextX = CascadeStart;
        ToolWindowNextY = CascadeStart;
    }
}

TAtom* TToolWindow::Build() { return new TToolWindow(); }

// ---------------------------------------------------------------------------------------------------------------
// Phase window

TPhaseWindow::TPhaseWindow() : TToolWindow(), gauge(nullptr) {}

TPhaseWindow::TPhaseWindow(const char* message) : TToolWindow(200, 90, "Execution..."), gauge(nullptr) {
    Add(new TStaticText(10, 31, 180, 15, message));
    gauge = new TGauge(10, 60, 180, 20);
    Add(gauge);
}

TPhaseWindow::~TPhaseWindow() {
    // Destroyed by someone other than PhaseEnd: the stack must not keep pointing at it.
    for (TPhaseWindow*& slot : PhaseStack)
        if (slot == this) slot = nullptr;
}

TAtom* TPhaseWindow::Build() { return new TPhaseWindow(); }

void TPhaseWindow::SetProgress(int16_t percent) {
    if (gauge) gauge->SetPercent(percent);
}

// ---------------------------------------------------------------------------------------------------------------
// Phases

namespace {

// The work that runs the phases does not poll, so nothing else would show the picture: repaint the damage
// and present it now.
void ShowNow() {
    if (!Desktop) return;
    Desktop->Update();
    GrPresent();
}

}  // namespace

void PhaseBegin(const char* message) {
    if (PhasesEnabled == 1 && PhaseDepth >= 0 && PhaseDepth < PhaseStackSize && Desktop) {
        TPhaseWindow* window = new TPhaseWindow(message);
        PhaseStack[PhaseDepth] = window;
        Desktop->Add(window);
        ShowNow();
    }
    PhaseDepth = int16_t(PhaseDepth + 1);
}

void PhaseProgress(int16_t percent) {
    if (PhasesEnabled != 1 || PhaseDepth <= 0 || PhaseDepth > PhaseStackSize) return;
    // A phase begun before the phases were enabled, or whose window went another way, has none.
    TPhaseWindow* window = PhaseStack[PhaseDepth - 1];
    if (!window) return;
    window->SetProgress(percent);
    ShowNow();
}

void PhaseEnd() {
    if (PhaseDepth <= 0) return;
    PhaseDepth = int16_t(PhaseDepth - 1);
    if (PhasesEnabled != 1 || PhaseDepth >= PhaseStackSize) return;
    // The window's destructor clears its slot.
    delete PhaseStack[PhaseDepth];
    PhaseStack[PhaseDepth] = nullptr;
    ShowNow();
    if (PhaseDepth == 0 && Desktop) Desktop->PostCommand(cmMouseRefresh);
}

void EnablePhases() { PhasesEnabled = 1; }

}  // namespace kavro
