#include "tools/toolwin.h"

#include "core/atom.h"
#include "core/event.h"
#include "gadgets/gauge.h"
#include "gadgets/statictext.h"
#include "kit/kit.h"
#include "windows/desktop.h"

KAVRO_CLASS(TToolWindow);
KAVRO_CLASS(TPhaseWindow);

int16_t ToolWindowNextX = CascadeStart;
int16_t ToolWindowNextY = CascadeStart;
int16_t PhasesEnabled = 0;
int16_t PhaseDepth = 0;
TPhaseWindow* PhaseStack[PhaseStackSize] = {};

// ---------------------------------------------------------------------------------------------------------------
// Tool window

TToolWindow::TToolWindow() : TStdWindow(), cascadePlace(0) {}

TToolWindow::TToolWindow(int16_t width, int16_t height, const char* title)
    : TStdWindow(ToolWindowNextX, ToolWindowNextY, width, height, title, 0), cascadePlace(1) {
    ToolWindowNextX = int16_t(ToolWindowNextX + CascadeStepX);
    ToolWindowNextY = int16_t(ToolWindowNextY + CascadeStepY);
}

TToolWindow::~TToolWindow() {
    // A default-built or loaded window (the register's prototype among them) never took a place: giving one
    // back would push the cascade off towards the screen's top-left corner and beyond.
    if (!cascadePlace) return;
    ToolWindowNextX = int16_t(ToolWindowNextX - CascadeStepX);
    ToolWindowNextY = int16_t(ToolWindowNextY - CascadeStepY);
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
